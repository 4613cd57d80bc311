#include "devices/terminal_mode.h"

#include <fcntl.h>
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

bool SavedTerminal::Save(FdView fd, std::string devicePath) {
  Restore();
  if (tcgetattr(fd.get(), &found_) != 0) return false;
  fd_ = fd;
  devicePath_ = std::move(devicePath);
  if (devicePath_.empty()) {
    // Taken now: once the terminal has hung up its name can no longer be
    // asked for.
    char name[PATH_MAX];
    if (ttyname_r(fd.get(), name, sizeof name) == 0) devicePath_ = name;
  }
  return true;
}

bool SavedTerminal::Apply(const termios& settings) {
  return fd_.valid() && SetNow(fd_.get(), settings);
}

void SavedTerminal::Restore() {
  if (!fd_.valid()) return;
  // TCSANOW: waiting for output to drain could hang on a terminal that no
  // longer reads, and the bytes already queued were processed when written.
  if (!Apply(found_) && !devicePath_.empty()) {
    // O_NONBLOCK: the open must not wait for a carrier that is gone.
    const UniqueFd fresh(open(devicePath_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (fresh.valid()) SetNow(fresh.get(), found_);
  }
  fd_ = FdView();
  devicePath_.clear();
}

}  // namespace wallnote
