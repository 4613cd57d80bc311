#include "devices/poll_key_wait.h"

#include <poll.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <array>
#include <cerrno>
#include <cstddef>

#include "devices/signals.h"
#include "platform/failures.h"

namespace wallnote {
namespace {

// A caller who has typed nothing for this long is reading or thinking: the
// wait may go on for minutes, beside many other nodes' doors.
constexpr int kIdleAfterMs = 250;

// Gives the memory freed since the last wait back to the system, so an
// idle door keeps only what it still uses (a file read a moment ago leaves
// its buffer freed but resident otherwise).
void ReturnFreedMemory() {
#ifdef __GLIBC__
  ::malloc_trim(0);
#endif
}

int PollIdle(std::span<pollfd> fds, int timeoutMs) {
  if (timeoutMs >= 0 && timeoutMs <= kIdleAfterMs) return PollUnlessStopped(fds, timeoutMs);
  const int ready = PollUnlessStopped(fds, kIdleAfterMs);
  if (ready != 0) return ready;
  ReturnFreedMemory();
  return PollUnlessStopped(fds, timeoutMs < 0 ? -1 : timeoutMs - kIdleAfterMs);
}

}  // namespace

KeySource PollKeyWait::WaitForInput(int timeoutMs) {
  std::array<pollfd, 2> fds{};
  std::array<KeySource, 2> sources{};
  std::array<ErrorLocation, 2> locations{};
  std::size_t count = 0;
  // The local keyboard goes first, as everywhere keys are taken.
  if (const int fd = console_.InputFd(); fd >= 0) {
    fds[count] = pollfd{fd, POLLIN, 0};
    sources[count] = KeySource::kConsole;
    locations[count++] = ErrorLocation::kConsoleIo;
  }
  if (const int fd = link_.InputFd(); fd >= 0) {
    fds[count] = pollfd{fd, POLLIN, 0};
    sources[count] = KeySource::kLink;
    locations[count++] = ErrorLocation::kLinkIo;
  }
  if (count == 0) throw HangUp();

  if (PollIdle(std::span(fds.data(), count), timeoutMs) < 0) {
    ThrowErrno(ErrorLocation::kInternal);
  }
  for (std::size_t i = 0; i < count; ++i) {
    // A closed descriptor would make every later wait return at once.
    if ((fds[i].revents & POLLNVAL) != 0) {
      errno = EBADF;
      ThrowErrno(locations[i]);
    }
  }
  // An end of file or a hang-up counts as ready too: the read reports it.
  for (std::size_t i = 0; i < count; ++i) {
    if (fds[i].revents != 0) return sources[i];
  }
  return KeySource::kTimeout;
}

}  // namespace wallnote
