#include "platform/unique_fd.h"

#include <unistd.h>

#include <cerrno>

namespace wallnote {

void UniqueFd::Reset(int fd) noexcept {
  if (fd_ >= 0 && fd_ != fd) {
    const int err = errno;
    // Linux releases the descriptor even when close() reports an error, so
    // it is never tried again.
    ::close(fd_);
    errno = err;
  }
  fd_ = fd;
}

}  // namespace wallnote
