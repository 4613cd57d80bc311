#include "devices/telnet_decoder.h"

namespace wallnote {
namespace {

// RFC 1091 names are at most 40 characters; a longer subnegotiation keeps
// only its start, so a client that never ends one costs no memory.
constexpr std::size_t kSubnegotiationLimit = 64;
constexpr unsigned char kIs = 0;
constexpr char kSendTerminalType[] = "\xff\xfa\x18\x01\xff\xf0";

// The door's own stand on an option the client asks about: what it answers,
// or 0 when the request already agrees with it.
unsigned char Reply(unsigned char verb, unsigned char option) {
  const bool ours = option == TelnetDecoder::kEcho || option == TelnetDecoder::kSuppressGoAhead;
  switch (verb) {
    case TelnetDecoder::kWill:
      // The client's echo would show every key twice; its SGA is welcome,
      // and so are its 8-bit bytes.
      if (option == TelnetDecoder::kSuppressGoAhead || option == TelnetDecoder::kBinary) {
        return TelnetDecoder::kDo;
      }
      return TelnetDecoder::kDont;
    case TelnetDecoder::kDo:
      if (option == TelnetDecoder::kBinary) return TelnetDecoder::kWill;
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
          subnegotiation_.clear();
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
        if (byte == kIac) {
          state_ = State::kSubnegotiationIac;
        } else if (subnegotiation_.size() < kSubnegotiationLimit) {
          subnegotiation_ += ch;
        }
        break;
      case State::kSubnegotiationIac:
        // IAC IAC is a 255 inside the subnegotiation; only IAC SE ends it.
        if (byte == kSe) {
          Subnegotiated();
          state_ = State::kData;
        } else {
          if (byte == kIac && subnegotiation_.size() < kSubnegotiationLimit) subnegotiation_ += ch;
          state_ = State::kSubnegotiation;
        }
        break;
    }
  }
}

void TelnetDecoder::Subnegotiated() {
  if (!typeAwaited_ || subnegotiation_.size() < 2) return;
  if (static_cast<unsigned char>(subnegotiation_[0]) != kTerminalType ||
      static_cast<unsigned char>(subnegotiation_[1]) != kIs) {
    return;
  }
  terminalType_ = subnegotiation_.substr(2);
  typeAwaited_ = false;
}

void TelnetDecoder::Answer(unsigned char verb, unsigned char option, std::string& answers) {
  const std::size_t request = static_cast<std::size_t>(verb - kWill) * 256 + option;
  if (option == kTerminalType && typeAwaited_ && (verb == kWill || verb == kWont)) {
    // The answer to the door's DO: the name is asked for once, or there is
    // none to wait for.
    if (verb == kWont) {
      typeAwaited_ = false;
    } else if (!answered_[request]) {
      answered_[request] = true;
      answers += std::string_view(kSendTerminalType, sizeof kSendTerminalType - 1);
    }
    return;
  }
  if (answered_[request]) return;
  unsigned char reply = Reply(verb, option);
  // DONT BINARY takes back only the WILL BINARY the door gave.
  if (verb == kDont && option == kBinary && answered_[std::size_t{kDo - kWill} * 256 + kBinary]) {
    reply = kWont;
  }
  if (reply == 0) return;
  answered_[request] = true;
  answers += static_cast<char>(kIac);
  answers += static_cast<char>(reply);
  answers += static_cast<char>(option);
}

}  // namespace wallnote
