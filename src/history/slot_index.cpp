/*
 * Converts a slot's index between text and IndexedVersion records, one version to a line, and does
 * the same for the fixed-width header line. The format and parse functions must agree on field
 * order and on the single spaces between fields. ParseSlotIndex splits the file, passes over
 * header and gone lines and gives the rest to ParseIndexLine; one line that fails there makes it
 * refuse the whole file.
 */
#include "history/slot_index.h"

namespace wallnote {
namespace {

constexpr std::string_view kIndexPrefix = "index.";
// The digits of each number of the header.
constexpr std::size_t kDigits = 15;

// The next space-ended field of line, taken off its front; nothing when the
// line has no space left.
std::optional<std::string_view> TakeField(std::string_view& line) {
  const std::size_t space = line.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  std::string_view field = line.substr(0, space);
  line.remove_prefix(space + 1);
  return field;
}

std::optional<std::int64_t> Count(std::string_view digits) {
  // Fifteen digits stay below 10^15, so the sum cannot overflow 64 bits.
  if (digits.empty() || digits.size() > 15) return std::nullopt;
  std::int64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::string SlotIndexFileName(char slotId) { return std::string(kIndexPrefix) + slotId; }

std::string FormatIndexLine(const IndexedVersion& version) {
  std::string line(1, version.name.slotId);
  line += ' ';
  line += std::to_string(version.name.number);
  line += ' ';
  line += FormatVersionStamp(version.name.keptAt);
  line += ' ';
  line += std::to_string(version.size);
  line += ' ';
  line += VersionKindWord(version.kind);
  // The author goes last because it may contain spaces; without one, no trailing space is written.
  if (!version.author.empty()) {
    line += ' ';
    line += version.author;
  }
  return line;
}

std::optional<IndexedVersion> ParseIndexLine(std::string_view line) {
  if (line.find('\n') != std::string_view::npos) return std::nullopt;
  IndexedVersion version;
  const auto slot = TakeField(line);
  if (!slot || slot->size() != 1) return std::nullopt;
  version.name.slotId = (*slot)[0];
  // Each call eats from the front of line, so the order of these three is the order of the fields.
  // If one finds no space, line stays as it was and the later ones fail too.
  const auto number = TakeField(line);
  const auto stamp = TakeField(line);
  const auto size = TakeField(line);
  if (!number || !stamp || !size) return std::nullopt;
  const std::optional<std::int64_t> n = Count(*number);
  const std::optional<std::int64_t> keptAt = ParseVersionStamp(*stamp);
  const std::optional<std::int64_t> bytes = Count(*size);
  if (!n || !keptAt || !bytes) return std::nullopt;
  version.name.number = *n;
  version.name.keptAt = *keptAt;
  version.size = *bytes;
  // With no space left, the rest is the kind alone. Otherwise the kind is cut off and whatever
  // follows is the author, so JOHN SMITH stays whole.
  std::string_view kind = line;
  if (const auto field = TakeField(line)) {
    kind = *field;
    if (line.empty()) return std::nullopt;  // the space is written only before an author
    version.author = std::string(line);
  }
  const std::optional<VersionKind> k = ParseVersionKind(kind);
  if (!k) return std::nullopt;
  version.kind = *k;
  return version;
}

std::string FormatSlotIndex(const std::vector<IndexedVersion>& versions) {
  std::string file;
  for (const IndexedVersion& v : versions) {
    file += FormatIndexLine(v);
    file += '\n';
  }
  return file;
}

std::string FormatIndexHeader(const IndexHeader& header) {
  std::string line = "#";
  for (const std::int64_t n : {header.versions, header.gone, header.newest, header.spared}) {
    const std::string digits = std::to_string(n);
    line += ' ';
    // Zero padding gives the header one length whatever its numbers: 12 becomes 000000000000012. A
    // number may take up at most kDigits characters, since the subtraction is unsigned.
    line.append(kDigits - digits.size(), '0');
    line += digits;
  }
  line += '\n';
  return line;
}

std::optional<IndexHeader> ParseIndexHeader(std::string_view line) {
  // The line comes without its LF, which kIndexHeaderSize counts.
  if (line.size() + 1 != kIndexHeaderSize || line[0] != '#') return std::nullopt;
  std::int64_t numbers[4] = {};
  for (std::size_t i = 0; i < 4; ++i) {
    // Fields start at 1, 17, 33 and 49, each a space and 15 digits.
    const std::string_view field = line.substr(1 + i * (kDigits + 1), kDigits + 1);
    const std::optional<std::int64_t> n = field[0] == ' ' ? Count(field.substr(1)) : std::nullopt;
    if (!n) return std::nullopt;
    numbers[i] = *n;
  }
  return IndexHeader{numbers[0], numbers[1], numbers[2], numbers[3]};
}

bool IsHeaderLine(std::string_view line) { return !line.empty() && line[0] == '#'; }

bool IsGoneLine(std::string_view line) {
  return line.size() >= 2 && line[0] == kGoneMark && line[1] == ' ';
}

std::optional<std::vector<IndexedVersion>> ParseSlotIndex(std::string_view file, char slotId) {
  std::vector<IndexedVersion> versions;
  for (;;) {
    const std::size_t lf = file.find('\n');
    // Text after the last LF is ignored, so an unfinished last line does not spoil the lines
    // before it.
    if (lf == std::string_view::npos) break;
    const std::string_view line = file.substr(0, lf);
    file.remove_prefix(lf + 1);
    if (IsGoneLine(line) || IsHeaderLine(line)) continue;
    std::optional<IndexedVersion> v = ParseIndexLine(line);
    // A line of another slot is refused like a malformed one. An empty file gives an empty list,
    // not nullopt.
    if (!v || v->name.slotId != slotId) return std::nullopt;
    versions.push_back(std::move(*v));
  }
  return versions;
}

}  // namespace wallnote
