#include "devices/terminal_mode.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <utility>

namespace wallnote {
namespace {

bool SetNow(int fd, const termios& settings) {
  int result;
  do {
    result = tcsetattr(fd, TCSANOW, &settings);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

}  // namespace

termios RawSettings(const termios& found) {
  termios raw = found;
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | ISIG | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | ISTRIP | IXON | BRKINT | PARMRK);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

bool SavedTerminal::Save(int fd, std::string devicePath) {
  Restore();
  if (tcgetattr(fd, &found_) != 0) return false;
  fd_ = fd;
  devicePath_ = std::move(devicePath);
  if (devicePath_.empty()) {
    // Taken now: once the terminal has hung up its name can no longer be
    // asked for.
    char name[PATH_MAX];
    if (ttyname_r(fd, name, sizeof name) == 0) devicePath_ = name;
  }
  return true;
}

bool SavedTerminal::Apply(const termios& settings) { return fd_ >= 0 && SetNow(fd_, settings); }

void SavedTerminal::Restore() {
  if (fd_ < 0) return;
  // TCSANOW: waiting for output to drain could hang on a terminal that no
  // longer reads, and the bytes already queued were processed when written.
  if (!Apply(found_) && !devicePath_.empty()) {
    // O_NONBLOCK: the open must not wait for a carrier that is gone.
    const int fresh = open(devicePath_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fresh >= 0) {
      SetNow(fresh, found_);
      close(fresh);
    }
  }
  fd_ = -1;
  devicePath_.clear();
}

void WriteEnd::Open(int fd) {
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

void WriteEnd::Close() {
  if (owned_) close(fd_);
  fd_ = -1;
  owned_ = false;
  socket_ = false;
  mayBlock_ = false;
}

ssize_t WriteEnd::Write(const char* data, std::size_t size) const {
  if (fd_ < 0) {
    errno = EBADF;
    return -1;
  }
  if (socket_) return send(fd_, data, size, MSG_DONTWAIT | MSG_NOSIGNAL);
  return write(fd_, data, size);
}

}  // namespace wallnote
