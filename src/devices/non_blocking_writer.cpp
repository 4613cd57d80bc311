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

void NonBlockingWriter::Open(int fd) {
  Close();
  fd_ = fd;
  if (fd < 0) return;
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
    const int own = open(self.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (own >= 0) {
      fd_ = own;
      owned_ = true;
      return;
    }
  }
  mayBlock_ = true;
}

void NonBlockingWriter::Close() {
  if (owned_) close(fd_);
  fd_ = -1;
  owned_ = false;
  socket_ = false;
  mayBlock_ = false;
}

std::size_t NonBlockingWriter::Piece(std::size_t left) const {
  return mayBlock_ ? std::min<std::size_t>(left, PIPE_BUF) : left;
}

ssize_t NonBlockingWriter::Write(const char* data, std::size_t size) const {
  if (fd_ < 0) {
    errno = EBADF;
    return -1;
  }
  if (socket_) return send(fd_, data, size, MSG_DONTWAIT | MSG_NOSIGNAL);
  return write(fd_, data, size);
}

}  // namespace wallnote
