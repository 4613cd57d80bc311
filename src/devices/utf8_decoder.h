#pragma once

#include <string>
#include <string_view>

namespace wallnote {

// Turns what a caller's UTF-8 terminal sends into code page 437 bytes, split
// across reads or not: ASCII stays as it is, a character code page 437 has
// becomes its byte, and any other character, a broken or overlong sequence
// or a byte that starts none is one kRefused.
class Utf8Decoder {
 public:
  // SUB, the byte that stands for a character that cannot be shown: a key no
  // prompt takes, so the caller hears one bell.
  static constexpr char kRefused = '\x1a';

  void Feed(std::string_view bytes, std::string& out);
  // True while a character's lead byte has come and its last byte has not.
  bool Pending() const { return !held_.empty(); }
  // Nothing more came within a pause: the character under way is one
  // kRefused, as a lone ESC is one key.
  void Pause(std::string& out);

 private:
  void Take(unsigned char byte, std::string& out);

  // The character under way, from its lead byte.
  std::string held_;
};

}  // namespace wallnote
