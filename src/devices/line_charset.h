#pragma once

#include <string>
#include <string_view>

#include "devices/utf8_decoder.h"

namespace wallnote {

// The characters of the caller's terminal: code page 437, whose bytes go and
// come as they are, or UTF-8, where bytes 128 to 255 go out as the UTF-8 form
// of their code page 437 character and what comes in is turned back. It sits
// above the line's codec, so a telnet command between the bytes of one
// character does not break it.
class LineCharset {
 public:
  explicit LineCharset(bool utf8 = false) : utf8_(utf8) {}

  // True when the caller's terminal speaks UTF-8; the door's bytes then need
  // Encode and the line's bytes Decode.
  bool utf8() const { return utf8_; }
  // Appends the door's bytes in the caller's characters to out.
  void Encode(std::string_view text, std::string& out) const;
  // Appends the door's bytes for the caller's characters in bytes (split
  // anywhere across calls) to data.
  void Decode(std::string_view bytes, std::string& data);
  // True while a UTF-8 character is under way.
  bool CharacterPending() const { return decoder_.Pending(); }
  // Nothing more came within a pause: a character under way is appended to
  // data as one refused byte.
  void Pause(std::string& data) { decoder_.Pause(data); }

 private:
  bool utf8_;
  Utf8Decoder decoder_;
};

}  // namespace wallnote
