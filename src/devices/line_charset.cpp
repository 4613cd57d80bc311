/*
 * Converts between the door's code page 437 bytes and the caller's characters; outgoing bytes
 * convert one by one, while incoming ones need a decoder that keeps state between calls.
 */
#include "devices/line_charset.h"

#include "platform/cp437.h"

namespace wallnote {

void LineCharset::Encode(std::string_view text, std::string& out) const {
  if (!utf8_) {
    out += text;
    return;
  }
  for (char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    // The same characters the local screen shows.
    if (byte >= 0x80) {
      // One byte may become several: 0xCD goes out as E2 95 90.
      AppendUtf8(Cp437ToUnicode(byte), out);
    } else {
      out += ch;
    }
  }
}

void LineCharset::Decode(std::string_view bytes, std::string& data) {
  if (utf8_) {
    decoder_.Feed(bytes, data);
  } else {
    data += bytes;
  }
}

}  // namespace wallnote
