/*
 * Translates between the door's bytes and the line's, with telnet and UTF-8 switched on
 * separately. Going out, both are applied in one pass; coming in, telnet is taken off first and
 * what remains goes to the UTF-8 decoder.
 */
#include "devices/line_codec.h"

#include "platform/cp437.h"

namespace wallnote {

void LineCodec::Encode(std::string_view text, std::string& out) const {
  if (!speech_.telnet && !speech_.utf8) {
    out += text;
    return;
  }
  for (char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    if (speech_.utf8 && byte >= 0x80) {
      // The same characters the local screen shows; UTF-8 never holds a
      // 255, so nothing needs doubling.
      AppendUtf8(Cp437ToUnicode(byte), out);
    } else if (speech_.telnet && byte == TelnetDecoder::kIac) {
      // A single 255 would start a telnet command, so 255 as data is sent twice.
      out += "\xff\xff";
    } else {
      out += ch;
    }
  }
}

void LineCodec::Decode(std::string_view bytes, std::string& data, std::string& answers) {
  if (speech_.telnet) {
    // Cleared so that only this call's bytes go on; bytes then views this buffer, which must not
    // change before the call ends.
    telnetData_.clear();
    telnet_.Feed(bytes, telnetData_, answers);
    bytes = telnetData_;
  }
  if (speech_.utf8) {
    utf8_.Feed(bytes, data);
  } else {
    data += bytes;
  }
}

}  // namespace wallnote
