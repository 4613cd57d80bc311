/*
 * Filters caller text byte by byte for storing. StorableLine does the work for the other two
 * functions; StorableMessageFile splits the line ends off first and adds them back, since the
 * filter would drop CR and LF.
 */
#include "visit/stored_text.h"

namespace wallnote {

std::string StorableLine(std::string_view line) {
  std::string storable;
  storable.reserve(line.size());
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 28) continue;
    // Dropping one 0xC2 may put an earlier one before this byte, so every
    // 0xC2 that would stand before it goes.
    if (byte >= 0x80 && byte <= 0x9F) {
      // For C2 C2 9B both C2 bytes are already stored when 9B arrives; both go and 9B stays.
      while (!storable.empty() && static_cast<unsigned char>(storable.back()) == 0xC2) {
        storable.pop_back();
      }
    }
    storable += c;
  }
  return storable;
}

void MakeStorable(std::vector<std::string>& lines) {
  for (std::string& line : lines) line = StorableLine(line);
}

std::string StorableMessageFile(std::string_view file) {
  std::string storable;
  storable.reserve(file.size());
  while (!file.empty()) {
    const auto end = file.find('\n');
    std::string_view line = file.substr(0, end);
    std::string_view lineEnd;
    if (end != std::string_view::npos) {
      const bool cr = !line.empty() && line.back() == '\r';
      if (cr) line.remove_suffix(1);
      lineEnd = cr ? "\r\n" : "\n";
    }
    storable += StorableLine(line);
    storable += lineEnd;
    // A last line without LF must be handled apart, as npos + 1 wraps to 0 and the loop would not
    // end.
    file.remove_prefix(end == std::string_view::npos ? file.size() : end + 1);
  }
  return storable;
}

}  // namespace wallnote
