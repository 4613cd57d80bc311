#include "visit/ban_list_edit.h"

#include <vector>

#include "platform/cp437.h"
#include "visit/sysop_text.h"

namespace wallnote {
namespace {

// A Ctrl-Z ends the text of a sysop's file; what follows it is no entry.
constexpr char kEndOfText = '\x1A';

// One line of the file: its bytes, and its line end (empty for a last line
// without one).
struct FileLine {
  std::string_view text;
  std::string_view end;
};

struct BanFileText {
  std::vector<FileLine> lines;  // the text before a Ctrl-Z
  std::string_view rest;        // the Ctrl-Z and what follows it
  bool utf8 = true;             // the text is read as UTF-8
};

BanFileText SplitBanFile(std::string_view file) {
  BanFileText split;
  std::string_view text = file.substr(0, std::min(file.find(kEndOfText), file.size()));
  split.rest = file.substr(text.size());
  split.utf8 = IsUtf8Text(text);
  while (!text.empty()) {
    const std::size_t newline = std::min(text.find('\n'), text.size());
    std::size_t size = newline;
    if (newline < text.size() && size > 0 && text[size - 1] == '\r') --size;
    const std::size_t next = std::min(newline + 1, text.size());
    split.lines.push_back({text.substr(0, size), text.substr(size, next - size)});
    text.remove_prefix(next);
  }
  return split;
}

bool NamesEntry(const FileLine& line, const BanEntry& entry, bool utf8) {
  const std::optional<BanEntry> listed =
      ParseBanLine(utf8 ? SysopTextToCp437(line.text) : std::string(line.text));
  return listed && SameBanEntry(*listed, entry);
}

}  // namespace

std::optional<BanEntry> BanEntryNamed(std::string_view who) {
  for (const char c : who) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127 || c == '#') return std::nullopt;
  }
  const BanLineParts parts = BanLinePartsOf(who);
  if (parts.entryEnd != parts.untilEnd) return std::nullopt;
  return ParseBanLine(who);
}

bool SameBanEntry(const BanEntry& a, const BanEntry& b) {
  if (a.kind != b.kind) return false;
  if (a.kind != BanKind::kAddress) return a.key == b.key;
  // Two ranges are one when they are as long and one holds the other's base:
  // the bits past the prefix do not count.
  return a.range.prefixLength == b.range.prefixLength && a.range.base.v6 == b.range.base.v6 &&
         RangeContains(a.range, b.range.base);
}

BanFileChange WithBan(std::string_view file, const BanEntry& entry,
                      const std::optional<BanDate>& until) {
  const BanFileText split = SplitBanFile(file);
  const std::string untilText = until ? " until " + BanDateText(*until) : "";
  BanFileChange change;
  for (const FileLine& line : split.lines) {
    if (NamesEntry(line, entry, split.utf8)) {
      const BanLineParts parts = BanLinePartsOf(line.text);
      change.file += line.text.substr(0, parts.entryEnd);
      change.file += untilText;
      change.file += line.text.substr(parts.untilEnd);
      ++change.named;
    } else {
      change.file += line.text;
    }
    change.file += line.end;
  }
  if (change.named == 0) {
    const std::string_view lineEnd =
        split.lines.empty() || split.lines.front().end.empty() ? "\n" : split.lines.front().end;
    if (!split.lines.empty() && split.lines.back().end.empty()) change.file += lineEnd;
    // Written in the file's charset, so that the rest of it reads as before.
    change.file += split.utf8 ? Cp437ToUtf8(entry.who) : entry.who;
    change.file += untilText;
    change.file += lineEnd;
  }
  change.file += split.rest;
  return change;
}

BanFileChange WithoutBan(std::string_view file, const BanEntry& entry) {
  const BanFileText split = SplitBanFile(file);
  BanFileChange change;
  for (const FileLine& line : split.lines) {
    if (NamesEntry(line, entry, split.utf8)) {
      ++change.named;
      continue;
    }
    change.file += line.text;
    change.file += line.end;
  }
  change.file += split.rest;
  return change;
}

}  // namespace wallnote
