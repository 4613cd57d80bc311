#include "devices/poll_key_wait.h"

#include <poll.h>

#include <array>
#include <cerrno>
#include <cstddef>

#include "devices/signals.h"
#include "platform/failures.h"

namespace wallnote {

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

  if (PollUnlessStopped(std::span(fds.data(), count), timeoutMs) < 0) {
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
