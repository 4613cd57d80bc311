/*
 * Starts the real door on one end of a loopback TCP connection and plays the client on the other
 * end. A call with a door of its own listens, connects and accepts in one thread, then forks the
 * door with the accepted socket as its input and output and a pipe for its errors. What the door
 * sends gathers in one buffer, and bytes past a matched text wait there for the next read. The
 * server class only accepts and starts doors; its user waits for them by pid. Socket reads and
 * waits for a door have time limits, so a stuck door does not hold up a test for good.
 */
#include "rlogin_call.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "exec_program.h"

namespace wallnote {
namespace {

// Binds to port 0, which lets the kernel pick a free port, and reports the choice through port.
// Tests running side by side therefore do not fight over a fixed number.
int Listen(const char* address, int& port) {
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int on = 1;
  ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  ::inet_pton(AF_INET, address, &local.sin_addr);
  socklen_t length = sizeof local;
  auto* generic = reinterpret_cast<sockaddr*>(&local);
  // A failed socket call is also caught here: the calls before it merely fail on the descriptor
  // -1.
  if (listener < 0 || ::bind(listener, generic, length) != 0 || ::listen(listener, 64) != 0 ||
      ::getsockname(listener, generic, &length) != 0) {
    throw std::runtime_error("listen on the loopback interface");
  }
  port = ntohs(local.sin_port);
  return listener;
}

// Starts the door on socket as standard input and output, standard error
// going to errorFd (or /dev/null), every other descriptor closed.
pid_t StartDoor(int socket, int errorFd, const std::vector<std::string>& args,
                const std::vector<std::pair<std::string, std::string>>& env) {
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    ::setsid();
    ::dup2(socket, 0);
    ::dup2(socket, 1);
    if (errorFd >= 0) {
      ::dup2(errorFd, 2);
    } else {
      ::dup2(::open("/dev/null", O_WRONLY), 2);
    }
    // The child inherits the test's descriptors. A copy of another call's socket left open in this
    // door would keep that connection from ending when its owner closes it.
    for (int fd = 3; fd < 256; ++fd) ::close(fd);
    ExecProgram(WALLNOTE_BINARY, args, env);
  }
  return pid;
}

// Polls for about 30 seconds (3000 times 10 ms), then kills and reaps the door. A door ended by a
// signal gives -1 as well, so that value means no normal exit.
int WaitStatus(pid_t pid) {
  for (int i = 0; i < 3000; ++i) {
    int status = 0;
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  return -1;
}

// A client socket bound to source and connected to port on 127.0.0.1.
int Connect(const std::string& source, int port) {
  const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in from{};
  from.sin_family = AF_INET;
  ::inet_pton(AF_INET, source.c_str(), &from.sin_addr);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<std::uint16_t>(port));
  ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
  // The source port is left at 0 for the kernel to choose; only the address is fixed.
  if (::bind(client, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
      ::connect(client, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    throw std::runtime_error("connect from " + source);
  }
  return client;
}

}  // namespace

// pid_ and errorEnd_ keep their -1, so Wait returns -1 at once and ErrorOutput an empty string.
RloginCall::RloginCall(int port) : client_(Connect("127.0.0.1", port)) {}

RloginCall::RloginCall(const std::string& source, std::vector<std::string> args,
                       std::vector<std::pair<std::string, std::string>> env) {
  int port = 0;
  const int listener = Listen("127.0.0.1", port);
  // Connecting before accepting does not block, because the kernel completes the connection in the
  // listener's queue.
  client_ = Connect(source, port);
  const int door = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  ::close(listener);
  int errors[2];
  if (door < 0 || ::pipe2(errors, O_CLOEXEC) != 0) throw std::runtime_error("accept");
  // The parent's copies of the socket and of the pipe's write end are closed right after this;
  // while they stayed open, the door's exit would not show as an end of data.
  pid_ = StartDoor(door, errors[1], args, env);
  ::close(door);
  ::close(errors[1]);
  errorEnd_ = errors[0];
}

RloginCall::~RloginCall() {
  if (pid_ > 0 && status_ == -1) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (client_ >= 0) ::close(client_);
  if (errorEnd_ >= 0) ::close(errorEnd_);
}

void RloginCall::Send(std::string_view bytes) {
  // MSG_NOSIGNAL keeps a send to a door that has already gone from killing the test with SIGPIPE.
  if (client_ >= 0) ::send(client_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

bool RloginCall::ReadSome(int timeoutMs) {
  if (closed_ || client_ < 0) return false;
  pollfd ready{client_, POLLIN, 0};
  if (::poll(&ready, 1, timeoutMs) <= 0) return false;
  char buffer[65536];
  const ssize_t n = ::recv(client_, buffer, sizeof buffer, 0);
  // An end of data and an error are treated alike: nothing more is read from this connection.
  if (n <= 0) {
    closed_ = true;
    return false;
  }
  pending_.append(buffer, static_cast<std::size_t>(n));
  return true;
}

std::string RloginCall::ReadUntil(std::string_view text) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (pending_.find(text) == std::string::npos && !closed_ &&
         std::chrono::steady_clock::now() < until) {
    ReadSome(50);
  }
  const std::size_t at = pending_.find(text);
  // With "abcOK>xy" pending and "OK>" wanted, at is 3 and end is 6: "abcOK>" is returned and "xy"
  // stays. Without a match, all that came is handed out.
  const std::size_t end = at == std::string::npos ? pending_.size() : at + text.size();
  std::string out = pending_.substr(0, end);
  pending_.erase(0, end);
  return out;
}

std::string RloginCall::ReadToEnd() {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (!closed_ && std::chrono::steady_clock::now() < until) ReadSome(50);
  std::string out = std::move(pending_);
  // A moved-from string has no promised content, so it is emptied for the next read.
  pending_.clear();
  return out;
}

void RloginCall::HangUp() {
  if (client_ >= 0) ::close(client_);
  client_ = -1;
}

void RloginCall::StopSending() {
  if (client_ >= 0) ::shutdown(client_, SHUT_WR);
}

int RloginCall::Wait() {
  if (status_ == -1 && pid_ > 0) status_ = WaitStatus(pid_);
  return status_;
}

std::string RloginCall::ErrorOutput() {
  if (errorEnd_ < 0) return errors_;
  char buffer[4096];
  for (;;) {
    pollfd ready{errorEnd_, POLLIN, 0};
    // While no exit status is known, only what is already there is taken; afterwards up to a
    // second is allowed for the rest.
    if (::poll(&ready, 1, status_ == -1 ? 0 : 1000) <= 0) break;
    const ssize_t n = ::read(errorEnd_, buffer, sizeof buffer);
    if (n <= 0) break;
    errors_.append(buffer, static_cast<std::size_t>(n));
  }
  return errors_;
}

RloginServer::RloginServer() { listener_ = Listen("127.0.0.1", port_); }

RloginServer::~RloginServer() { ::close(listener_); }

pid_t RloginServer::AcceptOne() {
  const int door = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
  if (door < 0) throw std::runtime_error("accept");
  // The -1 sends the door's standard error to /dev/null.
  const pid_t pid = StartDoor(door, -1, {"--rlogin", "."}, {});
  ::close(door);
  return pid;
}

int RloginServer::WaitFor(pid_t pid) { return WaitStatus(pid); }

std::string Handshake(const std::string& client, const std::string& server,
                      const std::string& terminal) {
  // The leading zero byte needs this constructor, as a plain "\0" literal would give an empty
  // string. For "a", "b" and "c" the result is 7 bytes: a zero, then each letter with a zero after
  // it.
  std::string bytes(1, '\0');
  for (const std::string* s : {&client, &server, &terminal}) {
    bytes += *s;
    bytes += '\0';
  }
  return bytes;
}

}  // namespace wallnote
