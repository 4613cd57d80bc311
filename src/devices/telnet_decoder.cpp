#include "devices/telnet_decoder.h"

namespace wallnote {
namespace {

// The door's own stand on an option the client asks about: what it answers,
// or 0 when the request already agrees with it.
unsigned char Reply(unsigned char verb, unsigned char option) {
  const bool ours = option == TelnetDecoder::kEcho || option == TelnetDecoder::kSuppressGoAhead;
  switch (verb) {
    case TelnetDecoder::kWill:
      // The client's echo would show every key twice; its SGA is welcome.
      if (option == TelnetDecoder::kSuppressGoAhead) return TelnetDecoder::kDo;
      return TelnetDecoder::kDont;
    case TelnetDecoder::kDo:
      return ours ? 0 : TelnetDecoder::kWont;
    case TelnetDecoder::kDont:
      return ours ? TelnetDecoder::kWont : 0;
    default:
      return 0;
  }
}

}  // namespace

void TelnetDecoder::Feed(std::string_view bytes, std::string& data, std::string& answers) {
  for (char ch : bytes) {
    const auto byte = static_cast<unsigned char>(ch);
    switch (state_) {
      case State::kData:
        if (byte == kIac) {
          state_ = State::kCommand;
        } else {
          data += ch;
        }
        break;
      case State::kCommand:
        if (byte == kIac) {
          data += ch;
          state_ = State::kData;
        } else if (byte >= kWill && byte <= kDont) {
          verb_ = byte;
          state_ = State::kOption;
        } else if (byte == kSb) {
          state_ = State::kSubnegotiation;
        } else {
          // NOP, Go Ahead, Interrupt, Are You There and the rest: a command
          // of two bytes that carries nothing for the door.
          state_ = State::kData;
        }
        break;
      case State::kOption:
        Answer(verb_, byte, answers);
        state_ = State::kData;
        break;
      case State::kSubnegotiation:
        if (byte == kIac) state_ = State::kSubnegotiationIac;
        break;
      case State::kSubnegotiationIac:
        // IAC IAC is a 255 inside the subnegotiation; only IAC SE ends it.
        state_ = byte == kSe ? State::kData : State::kSubnegotiation;
        break;
    }
  }
}

void TelnetDecoder::Answer(unsigned char verb, unsigned char option, std::string& answers) {
  const std::size_t request = static_cast<std::size_t>(verb - kWill) * 256 + option;
  if (answered_[request]) return;
  const unsigned char reply = Reply(verb, option);
  if (reply == 0) return;
  answered_[request] = true;
  answers += static_cast<char>(kIac);
  answers += static_cast<char>(reply);
  answers += static_cast<char>(option);
}

}  // namespace wallnote
