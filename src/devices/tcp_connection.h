#pragma once

#include <chrono>
#include <cstdint>

#include "platform/net_address.h"
#include "platform/unique_fd.h"

namespace wallnote {

// How long a connection to the door server may take to open.
inline constexpr std::chrono::milliseconds kConnectWait{10000};

// Opens a TCP connection to address and port, waiting at most wait (a stop
// signal ends the wait at once, as a HangUp). Returns the connected socket,
// blocking and closed on exec, or none when it cannot be opened in time.
UniqueFd ConnectTcp(const NetAddress& address, std::uint16_t port,
                    std::chrono::milliseconds wait = kConnectWait);

}  // namespace wallnote
