#pragma once

#include <poll.h>

#include <span>

namespace wallnote {

// Makes SIGTERM, SIGHUP and SIGINT (how a BBS tells a door that its caller
// has gone) do nothing but note that the door must stop. They are installed
// without SA_RESTART, so a blocked write() or poll() returns EINTR and the
// door notices at once. From the first stop signal on, SIGALRM also arrives
// once a second (the program uses alarm() for nothing else), so a blocking
// call entered just after the signal still fails with EINTR within a second.
// SIGPIPE is ignored: writing to a line whose other end has closed fails
// with EPIPE, which the links treat as a hang-up. SIGTTOU is ignored, so a
// door started outside its terminal's foreground process group can still
// change the terminal's settings instead of being stopped. The stop signals
// and SIGALRM are unblocked.
void InstallSignalHandlers();

// True once one of the stop signals has arrived.
bool StopRequested();

// poll() that cannot miss a stop signal: the signals are blocked while the
// flag is checked and let in only for the wait itself (ppoll). Throws HangUp
// when a stop signal arrived before or during the wait. Otherwise returns
// what poll() returns (-1 with errno for a failure); another signal restarts
// an endless wait (timeoutMs < 0) and ends a timed one as if time ran out.
int PollUnlessStopped(std::span<pollfd> fds, int timeoutMs);

}  // namespace wallnote
