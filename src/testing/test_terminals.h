#pragma once

// Test-only helpers: a pseudo-terminal pair standing in for a serial line or
// the sysop's terminal, and small descriptor utilities. Waits are bounded by
// poll() timeouts and only give data time to cross the pseudo-terminal; no
// test measures how long anything takes.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

namespace wallnote {

// How long a test waits for bytes to cross a pseudo-terminal or a pipe.
inline constexpr int kArrivalMs = 2000;

// True once fd can be read (or reports an end) within kArrivalMs.
inline bool WaitReadable(int fd) {
  pollfd ready{fd, POLLIN, 0};
  return poll(&ready, 1, kArrivalMs) > 0;
}

// Everything that can be read from fd right now, without waiting.
inline std::string ReadNow(int fd) {
  std::string bytes;
  char buffer[4096];
  pollfd ready{fd, POLLIN, 0};
  while (poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN) != 0) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

// Writes every byte to fd; a write that fails ends the test with an
// exception. (The door's own WriteAll reports failure as false instead.)
inline void WriteOrThrow(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n <= 0) throw std::runtime_error("test write failed");
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Every field a terminal setting consists of, compared one by one.
inline bool SameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
         cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

// The settings of the terminal of that name, through a descriptor of its own
// (one that was open when the terminal hung up refuses to tell).
inline termios SettingsOf(const std::string& path) {
  const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  termios settings{};
  const bool read = fd >= 0 && tcgetattr(fd, &settings) == 0;
  if (fd >= 0) close(fd);
  if (!read) throw std::runtime_error("cannot read the settings of " + path);
  return settings;
}

// Hangs the terminal up as a lost carrier does: every descriptor open on it
// then refuses to work, while the device itself can still be opened again.
// A child process makes it its controlling terminal and calls vhangup(),
// which needs CAP_SYS_TTY_CONFIG; false when that is not allowed here.
inline bool HangUpTerminal(const std::string& path) {
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    setsid();
    const int fd = open(path.c_str(), O_RDWR);
    signal(SIGHUP, SIG_IGN);
    _exit(fd >= 0 && ioctl(fd, TIOCSCTTY, 0) == 0 && vhangup() == 0 ? 0 : 1);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A pseudo-terminal: the slave is what the code under test uses, the master
// is the far end (the caller's modem, the sysop's terminal window).
class PtyPair {
 public:
  PtyPair() {
    char name[256];
    if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
      throw std::runtime_error("openpty failed");
    }
    slaveName_ = name;
  }
  ~PtyPair() {
    CloseMaster();
    if (slave_ >= 0) close(slave_);
  }
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  int master() const { return master_; }
  int slave() const { return slave_; }
  const std::string& slaveName() const { return slaveName_; }

  void CloseMaster() {
    if (master_ >= 0) close(master_);
    master_ = -1;
  }

  termios SlaveSettings() const {
    termios settings{};
    if (tcgetattr(slave_, &settings) != 0) throw std::runtime_error("tcgetattr failed");
    return settings;
  }
  void SetSlave(const termios& settings) const {
    if (tcsetattr(slave_, TCSANOW, &settings) != 0) throw std::runtime_error("tcsetattr failed");
  }

  // Reads from the master until count bytes have arrived or none come for
  // kArrivalMs.
  std::string ReadMaster(std::size_t count) const {
    std::string bytes;
    char buffer[4096];
    while (bytes.size() < count && WaitReadable(master_)) {
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string slaveName_;
};

// A pipe whose ends close with it.
class Pipe {
 public:
  Pipe() {
    if (pipe(fds_) != 0) throw std::runtime_error("pipe failed");
  }
  ~Pipe() {
    CloseRead();
    CloseWrite();
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

  int readEnd() const { return fds_[0]; }
  int writeEnd() const { return fds_[1]; }
  void CloseRead() { CloseEnd(0); }
  void CloseWrite() { CloseEnd(1); }

 private:
  void CloseEnd(int end) {
    if (fds_[end] >= 0) close(fds_[end]);
    fds_[end] = -1;
  }
  int fds_[2] = {-1, -1};
};

}  // namespace wallnote
