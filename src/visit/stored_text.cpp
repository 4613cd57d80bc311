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

}  // namespace wallnote
