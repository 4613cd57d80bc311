#include "platform/terminal_mode.h"

#include <cerrno>

namespace wallnote {

termios RawSettings(const termios& found) {
  termios raw = found;
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | ISIG | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | ISTRIP | IXON | BRKINT);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

bool SavedTerminal::Save(int fd) {
  Restore();
  if (tcgetattr(fd, &found_) != 0) return false;
  fd_ = fd;
  return true;
}

bool SavedTerminal::Apply(const termios& settings) {
  if (fd_ < 0) return false;
  int result;
  do {
    result = tcsetattr(fd_, TCSANOW, &settings);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

void SavedTerminal::Restore() {
  if (fd_ < 0) return;
  // TCSANOW: waiting for output to drain could hang on a terminal that no
  // longer reads, and the bytes already queued were processed when written.
  Apply(found_);
  fd_ = -1;
}

}  // namespace wallnote
