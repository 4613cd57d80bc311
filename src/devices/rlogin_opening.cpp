#include "devices/rlogin_opening.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace wallnote {
namespace {

using SteadyClock = std::chrono::steady_clock;

// How long a refused client's last bytes are read and dropped.
constexpr std::chrono::milliseconds kRefusalDrain{150};

void WriteBestEffort(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    // A refusal may go to a terminal or a pipe: standard input was no socket.
    if (n < 0 && errno == ENOTSOCK) n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace

RloginOpening ReadRloginOpening(int fd, std::chrono::milliseconds wait) {
  RloginOpening opening;
  const auto peer = TcpPeer(fd);
  if (!peer) {
    opening.refusal = "standard input is not a TCP connection";
    return opening;
  }
  opening.peer = *peer;
  const auto deadline = SteadyClock::now() + wait;
  RloginHandshakeReader reader;
  std::array<char, 512> buffer{};
  while (!reader.Finished()) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
    pollfd ready{fd, POLLIN, 0};
    const int polled = left > 0 ? ::poll(&ready, 1, static_cast<int>(left)) : 0;
    if (polled < 0 && errno == EINTR) continue;
    if (polled == 0) {
      opening.refusal = "no whole handshake within 10 seconds";
      return opening;
    }
    // Looked at first and taken afterwards, so that the bytes after the
    // handshake (keys typed at once, a window-size record) stay for the
    // visit.
    const ssize_t n = polled < 0 ? -1 : ::recv(fd, buffer.data(), buffer.size(), MSG_PEEK);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      opening.refusal = "the connection ended during the handshake";
      return opening;
    }
    const std::size_t used =
        reader.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
    ssize_t taken = 0;
    do {
      taken = ::recv(fd, buffer.data(), used, 0);
    } while (taken < 0 && errno == EINTR);
    if (taken != static_cast<ssize_t>(used)) {
      opening.refusal = "the connection ended during the handshake";
      return opening;
    }
  }
  if (reader.refusal()) {
    opening.refusal = *reader.refusal();
  } else {
    opening.handshake = reader.handshake();
  }
  return opening;
}

void SendRloginAccept(int fd) { WriteBestEffort(fd, std::string_view("\0", 1)); }

void SendRloginRefusal(int fd, std::string_view line) {
  std::string bytes = "\x01";
  bytes += line;
  bytes += "\r\n";
  WriteBestEffort(fd, bytes);
  // Closing a socket with unread bytes in it resets the connection, and a
  // client may then lose the line before showing it; so the door says it
  // is done and lets the client's bytes drain, for a moment at most.
  if (::shutdown(fd, SHUT_WR) != 0) return;
  const auto until = SteadyClock::now() + kRefusalDrain;
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - SteadyClock::now());
    pollfd ready{fd, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) return;
    std::array<char, 512> sink{};
    const ssize_t n = ::recv(fd, sink.data(), sink.size(), 0);
    if (n == 0 || (n < 0 && errno != EINTR)) return;
  }
}

}  // namespace wallnote
