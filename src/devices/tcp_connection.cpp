/*
 * Opens an outgoing TCP connection within a time limit: a non-blocking connect is started, poll
 * waits for its outcome, and the socket is made blocking again before it is handed over. A failed
 * socket, connect or wait yields an invalid UniqueFd.
 */
#include "devices/tcp_connection.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "devices/signals.h"

namespace wallnote {
namespace {

// address.bytes is copied unswapped, so it must already be in network order; an IPv4 address is
// its first 4 bytes.
socklen_t SocketAddress(const NetAddress& address, std::uint16_t port, sockaddr_storage& out) {
  out = {};
  if (address.v6) {
    sockaddr_in6 v6{};
    v6.sin6_family = AF_INET6;
    v6.sin6_port = htons(port);
    std::memcpy(v6.sin6_addr.s6_addr, address.bytes.data(), 16);
    std::memcpy(&out, &v6, sizeof v6);
    return sizeof v6;
  }
  sockaddr_in v4{};
  v4.sin_family = AF_INET;
  v4.sin_port = htons(port);
  std::memcpy(&v4.sin_addr, address.bytes.data(), 4);
  std::memcpy(&out, &v4, sizeof v4);
  return sizeof v4;
}

// Waits for a non-blocking connect to finish; true when it did.
bool Connected(int fd, std::chrono::milliseconds wait) {
  pollfd ready{fd, POLLOUT, 0};
  const int polled = PollUnlessStopped({&ready, 1}, static_cast<int>(wait.count()));
  if (polled <= 0) return false;
  int failure = 0;
  socklen_t size = sizeof failure;
  // Writable alone does not mean connected: a refused connect ends the poll too, and SO_ERROR
  // tells the two apart.
  return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &failure, &size) == 0 && failure == 0;
}

}  // namespace

UniqueFd ConnectTcp(const NetAddress& address, std::uint16_t port, std::chrono::milliseconds wait) {
  sockaddr_storage target{};
  const socklen_t size = SocketAddress(address, port, target);
  UniqueFd fd(
      ::socket(address.v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!fd.valid()) return fd;
  const bool now = ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&target), size) == 0;
  // errno is still connect's own here; a code other than EINPROGRESS fails at once, without a
  // wait.
  if (!now && !(errno == EINPROGRESS && Connected(fd.get(), wait))) return UniqueFd();
  // Keys go out one at a time as they are typed.
  const int on = 1;
  ::setsockopt(fd.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace wallnote
