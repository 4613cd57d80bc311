/*
 * Doubles each 255 in outgoing text, so the client reads it as data.
 */
#include "devices/telnet_codec.h"

namespace wallnote {

void TelnetCodec::Encode(std::string_view text, std::string& out) const {
  for (char ch : text) {
    if (static_cast<unsigned char>(ch) == TelnetDecoder::kIac) out += '\xff';
    out += ch;
  }
}

}  // namespace wallnote
