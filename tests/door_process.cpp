/*
 * Runs a program as a child process and plays the caller at the other end of its line, a
 * pseudo-terminal or a loopback TCP connection. The constructor opens the line, completes the
 * environment, forks and execs; from then on the test works through master_. ReadSome gathers what
 * arrives in pending_, and the reading methods take their text from there, so bytes beyond a match
 * wait for the next call. status_ stays negative until the child has been reaped, which tells
 * Exited, the waiting methods and the destructor whether there is still a process to wait for.
 */
#include "door_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "exec_program.h"
#include "testing/test_terminals.h"

namespace wallnote {
namespace {

// Bounds on waiting for the door; they only keep a broken test from hanging.
constexpr int kReadTimeoutMs = 5000;
constexpr int kExitTimeoutMs = 10000;

// The words that run a cross-built door under qemu-user ("qemu-aarch64"),
// or none for a native build.
std::vector<std::string> EmulatorPrefix() {
  std::vector<std::string> words;
  // Extraction splits at white space, so an emulator and one option become two separate arguments.
  std::istringstream in(WALLNOTE_EMULATOR);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// A connected pair of TCP sockets on the loopback interface, through a
// listener on a port the system picks: the door's end first.
std::pair<int, int> LoopbackConnection() {
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets bind choose a free port; getsockname below writes the chosen one back into
  // address, which the connect then uses.
  address.sin_port = 0;
  socklen_t length = sizeof address;
  auto* generic = reinterpret_cast<sockaddr*>(&address);
  if (listener < 0 || bind(listener, generic, sizeof address) != 0 || listen(listener, 1) != 0 ||
      getsockname(listener, generic, &length) != 0) {
    throw std::runtime_error("listen on the loopback interface");
  }
  const int client = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // The listener's backlog completes this connection before accept is called, so one thread can
  // set up both ends without blocking.
  if (client < 0 || connect(client, generic, sizeof address) != 0) {
    throw std::runtime_error("connect on the loopback interface");
  }
  const int door = accept(listener, nullptr, nullptr);
  close(listener);
  if (door < 0) throw std::runtime_error("accept on the loopback interface");
  return {door, client};
}

}  // namespace

DoorProcess::DoorProcess(CallerLine line, std::vector<std::string> args,
                         std::vector<std::pair<std::string, std::string>> env, const termios* setUp,
                         bool consolePty, std::string program, const RunAs* runAs) {
  char name[256];
  if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) throw std::runtime_error("openpty");
  slavePath_ = name;
  // The settings go in before the snapshot below, so initial_ holds what the door finds, including
  // the test's own changes.
  if (setUp != nullptr) tcsetattr(slave_, TCSANOW, setUp);
  tcgetattr(slave_, &initial_);
  char consoleName[] = "/tmp/wallnote-console-XXXXXX";
  int consoleFd = mkstemp(consoleName);
  if (consoleFd < 0) throw std::runtime_error("mkstemp");
  consolePath_ = consoleName;

  if (consolePty) {
    char consoleTty[256];
    if (openpty(&consoleMaster_, &consoleSlave_, consoleTty, nullptr, nullptr) != 0) {
      throw std::runtime_error("openpty");
    }
    tcgetattr(consoleSlave_, &initialConsole_);
    env.emplace_back("WALLNOTE_CONSOLE", consoleTty);
  }
  const bool serial = line == CallerLine::kSerialPty || line == CallerLine::kSerialPtyClosedStdin;
  int socketEnd = -1;
  const bool inherited = line == CallerLine::kInheritedSocket;
  if (line == CallerLine::kTcpSocket || inherited) {
    // The caller's end of the connection takes the place of the pty master.
    const auto [door, client] = LoopbackConnection();
    socketEnd = door;
    close(master_);
    // From here on reading, sending and hanging up work on the socket just as they would on a pty
    // master.
    master_ = client;
    if (!inherited) env.emplace_back("WALLNOTE_LINK", "stdio");
  }
  if (line == CallerLine::kStdioPty || line == CallerLine::kInetdPty) {
    env.emplace_back("WALLNOTE_LINK", "stdio");
  }
  if (serial) env.emplace_back("WALLNOTE_LINK", slavePath_);

  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    // A session of its own leaves the child without the controlling terminal of the test.
    setsid();
    if (serial) {
      int devNull = open("/dev/null", O_RDWR);
      dup2(devNull, 0);
      dup2(consoleFd, 1);
    } else if (inherited) {
      int devNull = open("/dev/null", O_RDWR);
      dup2(devNull, 0);
      dup2(consoleFd, 1);
      dup2(socketEnd, kInheritedSocketFd);
    } else if (socketEnd >= 0) {
      dup2(socketEnd, 0);
      dup2(socketEnd, 1);
    } else {
      dup2(slave_, 0);
      dup2(slave_, 1);
    }
    dup2(line == CallerLine::kInetdPty ? slave_ : consoleFd, 2);
    // The child must also lose its copy of the master: holding the caller's end itself, it would
    // never see the caller hang up.
    for (int fd = 3; fd < 256; ++fd) {
      if (!inherited || fd != kInheritedSocketFd) close(fd);
    }
    if (line == CallerLine::kSerialPtyClosedStdin) close(0);
    // Values from the environment of whoever runs the tests must not reach the door; what the test
    // wants set travels in env.
    unsetenv("WALLNOTE_LINK");
    for (const char* name :
         {"WALLNOTE_CONSOLE", "WALLNOTE_TELNET", "WALLNOTE_CHARSET", "WALLNOTE_GRAPHICS"}) {
      unsetenv(name);
    }
    // Groups come first and the user last, because a process that has given up root may no longer
    // change its groups. _exit leaves without running the exit handlers copied from the test.
    if (runAs != nullptr &&
        (setgroups(1, &runAs->gid) != 0 || setresgid(runAs->gid, runAs->gid, runAs->gid) != 0 ||
         setresuid(runAs->uid, runAs->uid, runAs->uid) != 0)) {
      _exit(126);
    }
    std::vector<std::string> command;
    if (program.empty()) {
      command = EmulatorPrefix();
      command.emplace_back(WALLNOTE_BINARY);
    } else {
      command.push_back(program);
    }
    command.insert(command.end(), args.begin(), args.end());
    // Under an emulator the first word is the emulator, and the door's path becomes its first
    // argument, ahead of args.
    ExecProgram(command.front(), {command.begin() + 1, command.end()}, env);
  }
  close(consoleFd);
  if (socketEnd >= 0) close(socketEnd);
  // In serial mode the test keeps the slave open to look at its settings;
  // otherwise the child owns it.
  if (!serial) {
    // While the parent held a slave open, the master would not report the end of the line when the
    // door closes its own.
    close(slave_);
    slave_ = -1;
  }
}

DoorProcess::~DoorProcess() {
  // A reaped child is left alone, since its process number may by now belong to another process.
  if (pid_ > 0 && status_ < 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
  if (consoleMaster_ >= 0) close(consoleMaster_);
  if (consoleSlave_ >= 0) close(consoleSlave_);
  unlink(consolePath_.c_str());
}

// True means that bytes were added to pending_. False covers a timeout, a closed line and an error
// alike, so callers ask Exited whether the door has ended.
bool DoorProcess::ReadSome(int timeoutMs) {
  if (master_ < 0) return false;
  pollfd ready{master_, POLLIN, 0};
  if (poll(&ready, 1, timeoutMs) <= 0) return false;
  char buffer[65536];
  ssize_t n = read(master_, buffer, sizeof buffer);
  if (n <= 0) return false;  // EIO once the door has closed its side
  pending_.append(buffer, static_cast<std::size_t>(n));
  return true;
}

std::string DoorProcess::ReadUntil(std::string_view text) { return ReadUntilAny({text}); }

std::string DoorProcess::ReadUntilAny(const std::vector<std::string_view>& texts) {
  // The match that ends first wins, not the one that starts first: with "abcd" pending and the
  // texts "abcd" and "bc", the ends are 4 and 3, so "abc" is taken.
  auto firstEnd = [&] {
    std::size_t end = std::string::npos;
    for (std::string_view text : texts) {
      std::size_t at = pending_.find(text);
      if (at != std::string::npos) end = std::min(end, at + text.size());
    }
    return end;
  };
  // One deadline covers all the reads, so output that trickles in cannot extend the wait.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReadTimeoutMs);
  while (firstEnd() == std::string::npos) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()))) break;
  }
  std::size_t end = firstEnd();
  // Without a match everything received is handed over, so a failing test can show what came
  // instead.
  if (end == std::string::npos) end = pending_.size();
  std::string taken = pending_.substr(0, end);
  pending_.erase(0, end);
  return taken;
}

std::string DoorProcess::ReadToEnd() {
  // The line stays open while the test holds the serial device, so the end of
  // the door, not the end of the line, ends the reading.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kExitTimeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    if (ReadSome(20)) continue;
    if (Exited()) {
      // The door may have written between the last read and its exit, so what is still buffered is
      // collected before stopping.
      while (ReadSome(0)) {
      }
      break;
    }
  }
  std::string taken;
  taken.swap(pending_);
  return taken;
}

void DoorProcess::Send(std::string_view bytes) { WriteOrThrow(master_, bytes); }

void DoorProcess::HangUp() {
  close(master_);
  // The negative value makes ReadSome return at once and keeps the destructor from closing the
  // descriptor twice.
  master_ = -1;
}

void DoorProcess::Signal(int signal) { kill(pid_, signal); }

bool DoorProcess::Exited() {
  if (status_ >= 0) return true;
  int raw = 0;
  if (waitpid(pid_, &raw, WNOHANG) != pid_) return false;
  // Death by a signal is reported as shells do: SIGTERM, 15, gives 143.
  status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  return true;
}

int DoorProcess::Wait() {
  for (int waited = 0; waited < kExitTimeoutMs; waited += 10) {
    if (Exited()) return status_;
    // Keep the line drained so the door never blocks writing to it.
    if (!ReadSome(10)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return Kill();
}

int DoorProcess::Kill() {
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  // Any value from 0 up marks the child as reaped; 999 lies above every exit status and every 128
  // + signal.
  status_ = 999;
  return -1;
}

int DoorProcess::WaitUnread(int limitMs) {
  for (int waited = 0; waited < limitMs; waited += 10) {
    if (Exited()) return status_;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return Kill();
}

termios DoorProcess::LineSettings() const {
  termios settings{};
  // On Linux the pty master answers with the slave's settings, so this works after the slave was
  // closed. On a socket the call fails and the zeroed settings are returned.
  tcgetattr(slave_ >= 0 ? slave_ : master_, &settings);
  return settings;
}

termios DoorProcess::ConsoleSettings() const {
  termios settings{};
  tcgetattr(consoleSlave_, &settings);
  return settings;
}

std::string DoorProcess::ConsoleOutput() const {
  std::ifstream in(consolePath_, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteDropFile(const std::string& path, const std::string& first, const std::string& last,
                   const std::string& port, const std::string& speed, int graphics, int level) {
  std::ofstream out(path, std::ios::binary);
  out << "THE LAKESIDE BBS\r\nAlex\r\nKeeper\r\n"
      << port << "\r\n"
      << speed << "\r\n0\r\n"
      << first << "\r\n"
      << last << "\r\nLakeside\r\n"
      << graphics << "\r\n"
      << level << "\r\n";
}

}  // namespace wallnote
