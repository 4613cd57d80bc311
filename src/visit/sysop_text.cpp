#include "visit/sysop_text.h"

#include "platform/cp437.h"
#include "platform/files.h"

namespace wallnote {
namespace {

// The characters of text when it is valid UTF-8 throughout; nothing at its
// first byte that is not.
std::optional<std::u32string> Utf8Characters(std::string_view text) {
  std::u32string characters;
  while (!text.empty()) {
    const auto lead = static_cast<unsigned char>(text.front());
    if (lead < 0x80) {
      characters += lead;
      text.remove_prefix(1);
      continue;
    }
    const std::size_t length = Utf8SequenceLength(lead);
    if (length == 0 || length > text.size()) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
      if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return std::nullopt;
    }
    const std::optional<char32_t> character = DecodeUtf8(text.substr(0, length));
    if (!character) return std::nullopt;
    characters += *character;
    text.remove_prefix(length);
  }
  return characters;
}

}  // namespace

bool IsUtf8Text(std::string_view bytes) { return Utf8Characters(bytes).has_value(); }

std::string SysopTextToCp437(std::string_view bytes) {
  const std::optional<std::u32string> characters = Utf8Characters(bytes);
  if (!characters) return std::string(bytes);
  std::string text;
  text.reserve(characters->size());
  for (const char32_t c : *characters) {
    text += static_cast<char>(UnicodeToCp437(c).value_or('?'));
  }
  return text;
}

std::optional<std::vector<std::string>> ReadSysopTextFile(const std::string& name,
                                                          ErrorLocation location) {
  if (!PathExists(name)) return std::nullopt;
  std::vector<std::string> lines;
  // The rule holds for the whole file: one line that is not UTF-8 makes all
  // of it code page 437. Line ends are ASCII, so each line is checked alone.
  bool utf8 = true;
  {
    LineReader reader(name, location);
    std::string line;
    while (reader.Next(line)) {
      utf8 = utf8 && Utf8Characters(line).has_value();
      lines.push_back(std::move(line));
    }
  }
  if (utf8) {
    for (std::string& line : lines) line = SysopTextToCp437(line);
  }
  return lines;
}

}  // namespace wallnote
