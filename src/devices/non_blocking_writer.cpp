#include "devices/non_blocking_writer.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string>

namespace wallnote {

void NonBlockingWriter::Open(FdView shared) {
  Close();
  fd_ = shared;
  if (!shared.valid()) return;
  const int fd = shared.get();
  const int flags = fcntl(fd, F_GETFL);
  struct stat file {};
  if (flags < 0 || fstat(fd, &file) != 0) {
    // Nothing can be learnt about it; the write will report what is wrong.
    mayBlock_ = true;
    return;
  }
  if ((flags & O_NONBLOCK) != 0 || S_ISREG(file.st_mode)) return;
  if (S_ISSOCK(file.st_mode)) {
    socket_ = true;
    return;
  }
  if (S_ISFIFO(file.st_mode) || isatty(fd) != 0) {
    // Setting O_NONBLOCK on fd itself would change it for the BBS too, which
    // shares the open file; a second open file of the same terminal or pipe
    // is the door's alone.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    own_.Reset(open(self.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (own_.valid()) {
      fd_ = own_.view();
      return;
    }
  }
  mayBlock_ = true;
}

void NonBlockingWriter::Close() {
  own_.Reset();
  fd_ = FdView();
  socket_ = false;
  mayBlock_ = false;
}

std::size_t NonBlockingWriter::Piece(std::size_t left) const {
  return mayBlock_ ? std::min<std::size_t>(left, PIPE_BUF) : left;
}

ssize_t NonBlockingWriter::Write(const char* data, std::size_t size) const {
  if (!fd_.valid()) {
    errno = EBADF;
    return -1;
  }
  if (socket_) return send(fd_.get(), data, size, MSG_DONTWAIT | MSG_NOSIGNAL);
  return write(fd_.get(), data, size);
}

}  // namespace wallnote
