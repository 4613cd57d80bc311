#pragma once

#include "platform/unique_fd.h"

namespace wallnote {

// Gives the far side of the caller's line the time to read what the door
// wrote last, before the door ends, for at most kFarewellBound: a telnet
// server or a BBS that stops reading when the door ends would otherwise lose
// the farewell still on its way. On a socket (outFd) the door's sending side
// is shut down (the far end sees the end after the last byte) and inFd is
// read and dropped until its end, since closing a TCP connection with unread
// input resets it and drops what the far end has not read yet. On a
// pseudo-terminal or a pipe the door waits for the far side to hang up.
// Never throws.
void LetFarSideRead(FdView inFd, FdView outFd) noexcept;

}  // namespace wallnote
