#pragma once

// The door server's side of an RLogin connection before the visit: who is
// on the other end, the handshake, and the one byte that accepts or refuses.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net_address.h"
#include "visit/rlogin_handshake.h"

namespace wallnote {

// How long a client has for its whole handshake.
inline constexpr std::chrono::milliseconds kRloginHandshakeWait{10000};

struct RloginOpening {
  NetAddress peer;
  RloginHandshake handshake;
  // Why the connection cannot go on, for the sysop; nothing when the
  // handshake is whole.
  std::optional<std::string> refusal;
};

// Reads the handshake from fd, which must be a connected TCP socket (IPv4 or
// IPv6), within wait. Only the handshake's own bytes are taken from the
// socket: whatever the client sends after it is left there for the visit. A
// descriptor that is not such a socket, a handshake that is wrong, cut short
// by the client or not whole in time, is a refusal.
RloginOpening ReadRloginOpening(int fd, std::chrono::milliseconds wait = kRloginHandshakeWait);

// The byte 0 that tells the client its handshake was taken.
void SendRloginAccept(int fd);

// Byte 1 and one line of plain text, the form in which an RLogin client
// shows the whole line to its user. Never fails: a client that has gone
// just does not read it.
void SendRloginRefusal(int fd, std::string_view line);

}  // namespace wallnote
