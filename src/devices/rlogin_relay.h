#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "terminal/link.h"

namespace wallnote {

// How a relay to the door server ended.
enum class RelayEnd { kServerClosed, kCallerGone, kTimeUp };

// The handshake a BBS's caller is sent to the door server with: an empty
// string, the client user name (secret), the server user name (user) and
// the terminal type "ansi", "/speed" added when speed is not 0; each ends in
// a NUL.
std::string RloginClientHandshake(const std::string& secret, const std::string& user,
                                  std::int32_t speed);

// Passes bytes both ways between the caller's open line and the connected
// server until the server closes, the caller goes (a hang-up on the line or
// a stop signal) or timeLimit runs out (nothing: no limit). The server's
// first byte, which accepts (0) or refuses (1) the handshake, is not shown:
// a refusal's line that follows is. What the caller types goes out as the
// line decodes it, what the server sends reaches the caller in the line's
// form (255 doubled on a telnet line).
RelayEnd RelayToServer(Link& caller, int serverFd,
                       std::optional<std::chrono::milliseconds> timeLimit);

}  // namespace wallnote
