/*
 * Collects a character's bytes in held_ until its lead byte's length is reached, then gives out
 * one code page 437 byte or one kRefused.
 */
#include "devices/utf8_decoder.h"

#include <optional>

#include "platform/cp437.h"

namespace wallnote {

void Utf8Decoder::Feed(std::string_view bytes, std::string& out) {
  for (char ch : bytes) Take(static_cast<unsigned char>(ch), out);
}

void Utf8Decoder::Pause(std::string& out) {
  if (held_.empty()) return;
  held_.clear();
  out += kRefused;
}

void Utf8Decoder::Take(unsigned char byte, std::string& out) {
  const bool continuation = (byte & 0xC0) == 0x80;
  if (!held_.empty()) {
    if (!continuation) {
      // The character was cut short: it is one refused key, and the new
      // byte starts afresh.
      held_.clear();
      out += kRefused;
      // Recurses only once, because held_ is now empty.
      Take(byte, out);
      return;
    }
    held_ += static_cast<char>(byte);
    // Only the length counts here; DecodeUtf8 judges the value. So E0 80 AF is held to its third
    // byte and costs one kRefused, not three.
    if (held_.size() < Utf8SequenceLength(static_cast<unsigned char>(held_[0]))) return;
    const std::optional<char32_t> character = DecodeUtf8(held_);
    held_.clear();
    const std::optional<unsigned char> pcByte =
        character ? UnicodeToCp437(*character) : std::nullopt;
    out += pcByte ? static_cast<char>(*pcByte) : kRefused;
    return;
  }
  if (byte < 0x80) {
    out += static_cast<char>(byte);
  } else if (Utf8SequenceLength(byte) != 0) {
    held_ += static_cast<char>(byte);
  } else {
    out += kRefused;
  }
}

}  // namespace wallnote
