#pragma once

namespace wallnote {

// True when fd is open on a socket of any kind.
bool IsSocket(int fd);

// True when fd is a stream socket connected to a peer (getpeername succeeds):
// a caller's connection, not a listening socket, a datagram socket or one
// whose peer is gone.
bool IsConnectedStreamSocket(int fd);

}  // namespace wallnote
