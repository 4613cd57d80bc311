#include "platform/caller_stream.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "platform/failures.h"
#include "platform/signals.h"

namespace wallnote {
namespace {

constexpr std::size_t kReadPiece = 4096;
// What FlushInput reads and drops at most: a line that never stops sending
// must not keep the door there, and what comes after is type-ahead for the
// next wait anyway.
constexpr std::size_t kDropLimit = 1 << 20;
// On the way out, a line that takes no byte for this long is given up.
constexpr int kStuckMs = 500;

bool MeansCallerGone(int err) {
  switch (err) {
    case EIO:
    case EPIPE:
    case ENXIO:
    case ENODEV:
    case ECONNRESET:
    case ECONNABORTED:
    case ENOTCONN:
    case ESHUTDOWN:
    case ETIMEDOUT:
    case ENETDOWN:
    case ENETUNREACH:
    case EHOSTUNREACH:
      return true;
    default:
      return false;
  }
}

}  // namespace

void CallerStream::Attach(int inFd, int outFd) {
  Detach();
  inFd_ = inFd;
  outFd_ = outFd;
  gone_ = false;
  const int flags = outFd >= 0 ? fcntl(outFd, F_GETFL) : -1;
  outBlocking_ = flags < 0 || (flags & O_NONBLOCK) == 0;
}

void CallerStream::Detach() {
  inFd_ = -1;
  outFd_ = -1;
  queue_.clear();
  DropReceived();
}

void CallerStream::Queue(std::string_view bytes) {
  if (gone_ || outFd_ < 0) return;
  queue_ += bytes;
  if (queue_.size() >= kQueueLimit) Flush();
}

void CallerStream::Flush() {
  if (gone_ || outFd_ < 0) {
    queue_.clear();
    return;
  }
  std::size_t written = 0;
  // Whatever way this ends, the bytes that went out leave the queue, so a
  // later flush (the fatal error handler's message) does not repeat them.
  struct DropWritten {
    std::string& queue;
    std::size_t& written;
    ~DropWritten() { queue.erase(0, std::min(written, queue.size())); }
  } dropWritten{queue_, written};

  while (written < queue_.size()) {
    pollfd ready{outFd_, POLLOUT, 0};
    if (PollUnlessStopped(std::span(&ready, 1), -1) < 0) Failed(errno);
    if ((ready.revents & POLLNVAL) != 0) Failed(EBADF);
    if ((ready.revents & (POLLHUP | POLLERR)) != 0) Lost();
    const std::size_t left = queue_.size() - written;
    const std::size_t piece = outBlocking_ ? std::min<std::size_t>(left, PIPE_BUF) : left;
    const ssize_t n = write(outFd_, queue_.data() + written, piece);
    if (n > 0) {
      written += static_cast<std::size_t>(n);
    } else if (n == 0) {
      Failed(EIO);
    } else if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
      Failed(errno);
    }
    // After EINTR or EAGAIN the next poll checks the stop flag and waits for room.
  }
}

void CallerStream::FlushBestEffort() noexcept {
  if (gone_ || outFd_ < 0 || StopRequested()) {
    queue_.clear();
    return;
  }
  std::size_t written = 0;
  while (written < queue_.size()) {
    pollfd ready{outFd_, POLLOUT, 0};
    if (poll(&ready, 1, kStuckMs) <= 0) break;
    if ((ready.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) break;
    const std::size_t left = queue_.size() - written;
    const std::size_t piece = outBlocking_ ? std::min<std::size_t>(left, PIPE_BUF) : left;
    const ssize_t n = write(outFd_, queue_.data() + written, piece);
    if (n > 0) {
      written += static_cast<std::size_t>(n);
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) ||
               StopRequested()) {
      break;
    }
  }
  queue_.clear();
}

bool CallerStream::DataWaiting() {
  if (readPosition_ < received_.size()) return true;
  if (gone_) throw HangUp();
  if (inFd_ < 0) return false;
  return ReadReady();
}

unsigned char CallerStream::ReadChar() {
  if (readPosition_ >= received_.size()) return 0;
  return static_cast<unsigned char>(received_[readPosition_++]);
}

void CallerStream::DropReceived() {
  received_.clear();
  readPosition_ = 0;
}

void CallerStream::DropAvailable() {
  DropReceived();
  if (gone_ || inFd_ < 0) return;
  std::size_t dropped = 0;
  while (dropped < kDropLimit && ReadReady()) {
    dropped += received_.size();
    DropReceived();
  }
}

bool CallerStream::ReadReady() {
  pollfd ready{inFd_, POLLIN, 0};
  const int result = poll(&ready, 1, 0);
  if (result < 0) {
    if (errno == EINTR) return false;
    Failed(errno);
  }
  if (result == 0) return false;
  if ((ready.revents & POLLNVAL) != 0) Failed(EBADF);
  // A hang-up or an error with nothing left to read: the caller has gone.
  if ((ready.revents & POLLIN) == 0) Lost();
  char buffer[kReadPiece];
  const ssize_t n = read(inFd_, buffer, sizeof buffer);
  if (n > 0) {
    received_.assign(buffer, static_cast<std::size_t>(n));
    readPosition_ = 0;
    return true;
  }
  if (n == 0) Lost();
  if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) return false;
  Failed(errno);
}

void CallerStream::Lost() {
  gone_ = true;
  queue_.clear();
  DropReceived();
  throw HangUp();
}

void CallerStream::Failed(int err) {
  if (MeansCallerGone(err)) Lost();
  errno = err;
  ThrowErrno(ErrorLocation::kLinkIo);
}

}  // namespace wallnote
