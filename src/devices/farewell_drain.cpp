#include "devices/farewell_drain.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "devices/non_blocking_writer.h"
#include "terminal/wait_limits.h"

namespace wallnote {
namespace {

using Clock = std::chrono::steady_clock;

bool IsSocket(int fd) {
  struct stat status {};
  return fstat(fd, &status) == 0 && S_ISSOCK(status.st_mode);
}

// What is left of the bound at now; 0 once it has passed.
int MsLeft(Clock::time_point end) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Reads and drops what the far end sends until it ends (a telnet client
// closes when it sees the door's end) or the bound has passed.
void DrainUntilEnd(int fd, Clock::time_point end) {
  char buffer[kReadPiece];
  for (;;) {
    const int left = MsLeft(end);
    if (left == 0) return;
    pollfd ready{fd, POLLIN, 0};
    const int result = poll(&ready, 1, left);
    if (result < 0 && errno == EINTR) continue;
    if (result <= 0) return;
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
  }
}

// Waits until either descriptor reports the far side gone or the bound has
// passed; no byte is read (what the caller typed stays for the BBS).
void AwaitHangUp(int inFd, int outFd, Clock::time_point end) {
  for (;;) {
    const int left = MsLeft(end);
    if (left == 0) return;
    pollfd sides[2] = {{inFd, 0, 0}, {outFd, 0, 0}};
    const int result = poll(sides, 2, left);
    if (result < 0 && errno == EINTR) continue;
    if (result <= 0) return;
    for (const pollfd& side : sides) {
      if ((side.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) return;
    }
  }
}

}  // namespace

void LetFarSideRead(FdView inFd, FdView outFd) noexcept {
  if (!inFd.valid() || !outFd.valid()) return;
  const Clock::time_point end = Clock::now() + kFarewellBound;
  if (IsSocket(outFd.get())) {
    ::shutdown(outFd.get(), SHUT_WR);
    DrainUntilEnd(inFd.get(), end);
  } else {
    AwaitHangUp(inFd.get(), outFd.get(), end);
  }
}

}  // namespace wallnote
