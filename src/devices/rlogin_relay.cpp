/*
 * Carries bytes between a caller's line and a server socket on one thread: RelayToServer sets how
 * long each round may wait, and Relay::Step polls both ends. A false from Step ends the relay as a
 * closed server, a HangUp exception as a lost caller. The handshake is only built here and must be
 * sent before the relay starts, since the server's first byte is dropped as its answer.
 */
#include "devices/rlogin_relay.h"

#include <poll.h>
#include <sys/socket.h>

#include <array>
#include <cerrno>

#include "devices/signals.h"
#include "platform/failures.h"

namespace wallnote {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Sends all of bytes; false when the server has gone.
bool SendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The caller's keys that the line holds, taken out.
std::string TakeKeys(Link& caller) {
  std::string keys;
  while (caller.HasReadAhead()) keys += static_cast<char>(caller.ReadChar());
  return keys;
}

class Relay {
 public:
  Relay(Link& caller, int serverFd) : caller_(caller), serverFd_(serverFd) {}

  // One round: false when the server has closed.
  bool Step(int timeoutMs) {
    // Keys already decoded inside the link would not wake poll, so they go out before the wait.
    if (caller_.HasReadAhead() && !SendAll(serverFd_, TakeKeys(caller_))) return false;
    std::array<pollfd, 2> fds{{{caller_.InputFd(), POLLIN, 0}, {serverFd_, POLLIN, 0}}};
    const int polled = PollUnlessStopped(fds, timeoutMs);
    // A failed poll leaves both revents at 0, so EINTR just ends the round.
    if (polled < 0 && errno != EINTR)
      throw FatalError(ErrorCodeFromErrno(errno), ErrorLocation::kLinkIo);
    // After a hang-up recv still hands over queued bytes before it reports the end, so POLLHUP
    // reads too.
    if ((fds[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0 && !FromServer()) return false;
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0 && caller_.ReadArrived()) {
      return SendAll(serverFd_, TakeKeys(caller_));
    }
    return true;
  }

 private:
  bool FromServer() {
    std::array<char, 4096> buffer{};
    ssize_t n;
    do {
      n = ::recv(serverFd_, buffer.data(), buffer.size(), 0);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) return false;
    std::string_view bytes(buffer.data(), static_cast<std::size_t>(n));
    if (!answered_) {
      answered_ = true;
      // At least one byte is here; a first read of just one leaves nothing to show.
      bytes.remove_prefix(1);
    }
    caller_.SendString(bytes);
    caller_.FlushOutput();
    return true;
  }

  Link& caller_;
  int serverFd_;
  bool answered_ = false;
};

}  // namespace

std::string RloginClientHandshake(const std::string& secret, const std::string& user,
                                  std::int32_t speed) {
  std::string handshake(1, '\0');
  handshake += secret + '\0';
  handshake += user + '\0';
  handshake += "ansi";
  if (speed != 0) handshake += "/" + std::to_string(speed);
  handshake += '\0';
  return handshake;
}

RelayEnd RelayToServer(Link& caller, int serverFd,
                       std::optional<std::chrono::milliseconds> timeLimit) {
  const auto deadline = SteadyClock::now() + timeLimit.value_or(std::chrono::milliseconds(0));
  Relay relay(caller, serverFd);
  try {
    for (;;) {
      int timeoutMs = -1;
      if (timeLimit) {
        // Rounding up turns 0.4 ms left into a 1 ms wait; rounded down it would be 0 and end the
        // relay before its time.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now());
        if (left.count() <= 0) return RelayEnd::kTimeUp;
        timeoutMs = static_cast<int>(std::min<std::int64_t>(left.count(), 60000));
      }
      if (!relay.Step(timeoutMs)) return RelayEnd::kServerClosed;
    }
  } catch (const HangUp&) {
    return RelayEnd::kCallerGone;
  }
}

}  // namespace wallnote
