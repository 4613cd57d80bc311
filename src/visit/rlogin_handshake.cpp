#include "visit/rlogin_handshake.h"

namespace wallnote {

std::size_t RloginHandshakeReader::Feed(std::string_view bytes) {
  std::size_t used = 0;
  while (used < bytes.size() && !Finished()) {
    const char c = bytes[used++];
    if (c == '\0') {
      EndString();
      continue;
    }
    if (stringsEnded_ == 0) {
      // The first string is always empty; anything else is not an RLogin
      // client (a telnet client, a web browser, a scanner).
      refusal_ = "the handshake does not start with an empty string";
      break;
    }
    if (current_.size() == kLongestHandshakeString) {
      refusal_ = "a handshake string is longer than 128 bytes";
      break;
    }
    current_ += c;
  }
  return used;
}

void RloginHandshakeReader::EndString() {
  switch (stringsEnded_++) {
    case 1:
      handshake_.clientUser = std::move(current_);
      break;
    case 2:
      handshake_.serverUser = std::move(current_);
      break;
    case 3: {
      const std::size_t slash = current_.find('/');
      handshake_.terminalType = current_.substr(0, slash);
      if (slash != std::string::npos) handshake_.terminalSpeed = current_.substr(slash + 1);
      done_ = true;
      break;
    }
    default:
      break;
  }
  current_.clear();
}

}  // namespace wallnote
