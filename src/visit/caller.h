#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net_address.h"

namespace wallnote {

// The program's name and version, shown in the title line, the menu header,
// the farewell text and every message header.
inline constexpr std::string_view kProgName = "Wallnote 1.0r";

// How a caller source hands the caller's line to the door.
enum class LineHandOver {
  kPort,        // comPort names it: 0 or less local, another number a serial port
  kStandardIo,  // the caller is on standard input and output, whatever comPort says
  kRlogin,      // an RLogin connection on standard input and output, its handshake taken
  // A descriptor the BBS left open for the door (handle): the caller's
  // serial line, or its connected socket. Standard input and output stay
  // the line when they are a terminal or a socket.
  kSerialHandle,
  kSocketHandle,
};

// Who is on the line, filled once by a caller source (a drop file, or the
// door's own way in for a caller who arrives without one) and only read
// afterwards.
struct Caller {
  std::string callerName;  // first and last name, letter case as in the drop file
  std::int32_t securityLevel = 0;
  double graphicsMode = 0;  // 1 ANSI colour, 0 plain text
  int comPort = 0;          // 0: local, the caller is at the sysop's keyboard
  std::int32_t baudRate = 0;
  int parity = 0;    // 0 none, 1 odd, 2 even, -1 leave as found
  int dataBits = 0;  // 7 or 8; anything else leaves the line as found
  std::string bbsName;
  bool isSysop = false;
  // The caller's time left on the BBS in minutes, counted from the start of
  // the visit; 0 when the BBS gives none.
  int timeLeftMinutes = 0;
  LineHandOver handOver = LineHandOver::kPort;
  // The caller's terminal type as their way in gave it (an RLogin
  // handshake's, without the speed); empty when none did.
  std::string terminalType;
  int handle = -1;  // the descriptor of a handle hand-over
  // The door server's tag for the caller's BBS ("LKS"); empty for a caller
  // who came any other way.
  std::string bbsTag;
  // Where a caller on a socket connects from (the BBS behind the door server,
  // or the caller's own address); nothing on a terminal or a serial line.
  std::optional<NetAddress> peerAddress;
};

// True when the caller sits at the sysop's keyboard and no line is open.
inline bool IsLocalVisit(const Caller& caller) {
  return caller.handOver == LineHandOver::kPort && caller.comPort <= 0;
}

}  // namespace wallnote
