#pragma once

#include <bitset>
#include <cstddef>
#include <string>
#include <string_view>

namespace wallnote {

// The small part of telnet a door needs when its caller's line is a telnet
// client's connection. What the client sends comes in with its commands
// taken out: IAC and the next byte, IAC WILL/WONT/DO/DONT and the option,
// IAC SB ... IAC SE whole, however split across reads; IAC IAC is the byte
// 255. The door echoes and sends characters at once, so it offers WILL ECHO
// and WILL SGA and answers each of the client's requests once, never an
// answer: WILL ECHO gets DONT ECHO (only the door echoes), WILL SGA gets DO
// SGA, DONT ECHO and DONT SGA get WONT of that option; the door's stream is
// 8-bit, so WILL BINARY gets DO BINARY and DO BINARY gets WILL BINARY (a
// DONT BINARY after that gets WONT BINARY); any other WILL gets DONT and any
// other DO gets WONT; DO ECHO, DO SGA, other DONTs and every WONT agree with
// the door and get nothing.
//
// A decoder that asks for the terminal type (RFC 1091) adds DO TERMINAL-TYPE
// to its offer; the client's WILL TERMINAL-TYPE then gets the request for the
// name (IAC SB TERMINAL-TYPE SEND IAC SE), once, and the name that comes back
// is kept; WONT TERMINAL-TYPE says there is none.
class TelnetDecoder {
 public:
  static constexpr unsigned char kIac = 255;
  static constexpr unsigned char kDont = 254;
  static constexpr unsigned char kDo = 253;
  static constexpr unsigned char kWont = 252;
  static constexpr unsigned char kWill = 251;
  static constexpr unsigned char kSb = 250;
  static constexpr unsigned char kSe = 240;
  static constexpr unsigned char kBinary = 0;
  static constexpr unsigned char kEcho = 1;
  static constexpr unsigned char kSuppressGoAhead = 3;
  static constexpr unsigned char kTerminalType = 24;

  TelnetDecoder() = default;
  explicit TelnetDecoder(bool askTerminalType) : typeAwaited_(askTerminalType) {}

  // What the door sends when the line opens: IAC WILL ECHO, IAC WILL SGA,
  // and IAC DO TERMINAL-TYPE when the terminal type is asked for. It waits
  // for no answer.
  static std::string_view Offer(bool askTerminalType = false) {
    return askTerminalType ? "\xff\xfb\x01\xff\xfb\x03\xff\xfd\x18" : "\xff\xfb\x01\xff\xfb\x03";
  }

  // Decodes bytes as they arrived: the caller's own bytes are appended to
  // data, the door's answers to answers.
  void Feed(std::string_view bytes, std::string& data, std::string& answers);

  // True while the terminal type was asked for and the client has neither
  // sent it nor refused it.
  bool terminalTypeAwaited() const { return typeAwaited_; }
  // The terminal type the client sent; empty when none came.
  const std::string& terminalType() const { return terminalType_; }

 private:
  enum class State { kData, kCommand, kOption, kSubnegotiation, kSubnegotiationIac };

  void Answer(unsigned char verb, unsigned char option, std::string& answers);
  void Subnegotiated();

  State state_ = State::kData;
  unsigned char verb_ = 0;
  // Which (verb, option) requests have been answered: each only once, so two
  // ends that disagree cannot keep answering each other.
  std::bitset<std::size_t{4} * 256> answered_;
  bool typeAwaited_ = false;
  std::string terminalType_;
  // The subnegotiation under way, up to kSubnegotiationLimit bytes.
  std::string subnegotiation_;
};

}  // namespace wallnote
