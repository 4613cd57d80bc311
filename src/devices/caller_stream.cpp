#include "devices/caller_stream.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <span>
#include <utility>

#include "devices/farewell_drain.h"
#include "devices/signals.h"
#include "platform/failures.h"

namespace wallnote {
namespace {

// What FlushInput reads and drops at most: a line that never stops sending
// must not keep the door there, and what comes after is type-ahead for the
// next wait anyway.
constexpr std::size_t kDropLimit = 1 << 20;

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

void CallerStream::Attach(FdView inFd, FdView outFd) {
  Detach();
  inFd_ = inFd;
  out_.Open(outFd);
  gone_ = false;
  wrote_ = false;
}

void CallerStream::Detach() {
  inFd_ = FdView();
  out_.Close();
  queue_.clear();
  DropReceived();
}

void CallerStream::Speak(std::unique_ptr<LineCodec> codec, LineCharset charset) {
  codec_ = std::move(codec);
  charset_ = std::move(charset);
}

void CallerStream::Queue(std::string_view bytes) {
  if (gone_ || out_.fd() < 0) return;
  if (charset_.utf8()) {
    between_.clear();
    charset_.Encode(bytes, between_);
    bytes = between_;
  }
  codec_->Encode(bytes, queue_);
  if (queue_.size() >= kOutputLimit) Flush();
}

void CallerStream::QueueRaw(std::string_view bytes) {
  if (gone_ || out_.fd() < 0) return;
  queue_ += bytes;
  if (queue_.size() >= kOutputLimit) Flush();
}

// Waits for room as long as the line needs and the bound allows; a stop
// signal ends the wait and a sign that the caller has gone ends the flush.
struct CallerStream::StrictFlush {
  CallerStream& stream;
  bool WaitForRoom(int fd) {
    for (;;) {
      const RoomWait room = stream.waits_ != nullptr ? stream.waits_->Room() : RoomWait{};
      switch (room.outcome) {
        case RoomWait::Outcome::kStalled:
          // A caller who stops reading (or sent XOFF and left) has gone as
          // surely as one whose line dropped.
          stream.Lost();
        case RoomWait::Outcome::kTimeUp:
          // What the line has not taken is not worth the caller's farewell
          // waiting behind it. The loop writing it out ends with this throw.
          stream.queue_.clear();
          throw LimitReached(Limit::kTime);
        case RoomWait::Outcome::kGiveUp:
          return false;
        case RoomWait::Outcome::kWait:
          break;
      }
      pollfd ready{fd, POLLOUT, 0};
      const int result = PollUnlessStopped(std::span(&ready, 1), room.timeoutMs);
      if (result < 0) stream.Failed(errno);
      if (result == 0) continue;
      if ((ready.revents & POLLNVAL) != 0) stream.Failed(EBADF);
      if ((ready.revents & (POLLHUP | POLLERR)) != 0) stream.Lost();
      return true;
    }
  }
  void Wrote() {
    if (stream.waits_ != nullptr) stream.waits_->Moved();
  }
  [[noreturn]] void Failed(int err) { stream.Failed(err); }
  // The BBS saying the caller has gone.
  [[noreturn]] void Stopped() { stream.Lost(); }
};

// The last words: waits for room only as long as the bound allows, and
// neither a failure nor a stop signal throws; the flush just ends.
struct CallerStream::LastWordsFlush {
  OutputWaits& waits;
  bool WaitForRoom(int fd) {
    for (;;) {
      const RoomWait room = waits.Room();
      if (room.outcome != RoomWait::Outcome::kWait) return false;
      pollfd ready{fd, POLLOUT, 0};
      const int result = poll(&ready, 1, room.timeoutMs);
      if (result < 0 && errno != EINTR) return false;
      if (result <= 0) continue;
      return (ready.revents & (POLLHUP | POLLERR | POLLNVAL)) == 0;
    }
  }
  void Wrote() { waits.Moved(); }
  static void Failed(int) {}
  static void Stopped() {}
};

// Never throws, and gives up on a line that takes nothing for kStallMs, or
// at the first failure or stop signal.
struct CallerStream::BestEffortFlush {
  static bool WaitForRoom(int fd) {
    pollfd ready{fd, POLLOUT, 0};
    return poll(&ready, 1, kStallMs) > 0 && (ready.revents & (POLLHUP | POLLERR | POLLNVAL)) == 0;
  }
  static void Wrote() {}
  static void Failed(int) {}
  static void Stopped() {}
};

void CallerStream::Flush() {
  if (gone_ || out_.fd() < 0) {
    queue_.clear();
    return;
  }
  std::size_t written = 0;
  // Whatever way this ends, the bytes that went out leave the queue, so a
  // later flush (the fatal error handler's message) does not repeat them.
  struct DropWritten {
    std::string& queue;
    std::size_t& written;
    bool& wrote;
    ~DropWritten() {
      queue.erase(0, std::min(written, queue.size()));
      if (written > 0) wrote = true;
    }
  } dropWritten{queue_, written, wrote_};

  if (waits_ != nullptr && waits_->LastWords()) {
    if (!StopRequested()) {
      LastWordsFlush policy{*waits_};
      WriteOut(out_, queue_, written, policy);
    }
    // What the line would not take is dropped, so the next words do not
    // wait behind it.
    queue_.clear();
    return;
  }
  if (StopRequested()) Lost();
  if (waits_ != nullptr) waits_->Moved();
  StrictFlush policy{*this};
  WriteOut(out_, queue_, written, policy);
}

void CallerStream::FlushBestEffort() noexcept {
  if (!gone_ && out_.fd() >= 0 && !StopRequested()) {
    BestEffortFlush policy;
    std::size_t written = 0;
    WriteOut(out_, queue_, written, policy);
    if (written > 0) wrote_ = true;
  }
  queue_.clear();
}

void CallerStream::LetFarSideRead() noexcept {
  if (!wrote_ || gone_ || StopRequested()) return;
  wrote_ = false;
  wallnote::LetFarSideRead(inFd_, out_.fd());
}

bool CallerStream::DataWaiting() {
  if (HasReadAhead()) return true;
  if (gone_) throw HangUp();
  if (!inFd_.valid()) return false;
  ReadReady(kReadPiece);
  return HasReadAhead();
}

bool CallerStream::ReadArrived() {
  if (HasReadAhead()) return true;
  if (gone_) throw HangUp();
  if (!inFd_.valid()) return false;
  // A hang-up the wait reported reads as an end of file or an error, which
  // counts as the caller gone as it does below.
  ReadOnce(kReadPiece);
  return HasReadAhead();
}

unsigned char CallerStream::ReadChar() {
  if (readPosition_ >= received_.size()) return 0;
  return static_cast<unsigned char>(received_[readPosition_++]);
}

void CallerStream::DropReceived() {
  received_.clear();
  readPosition_ = 0;
}

std::string CallerStream::TakeArrived() {
  std::string taken = received_.substr(readPosition_);
  DropReceived();
  if (gone_ || !inFd_.valid()) return taken;
  const auto takeBuffer = [&] {
    taken += std::string_view(received_).substr(readPosition_);
    DropReceived();
  };
  int waiting = 0;
  if (ioctl(inFd_.get(), FIONREAD, &waiting) != 0) {
    // How much is there cannot be asked: what reads without waiting goes,
    // within a bound, as a line that never stops sending must not keep the
    // door here.
    std::size_t read = 0;
    while (read < kDropLimit) {
      const std::size_t n = ReadReady(kReadPiece);
      if (n == 0) break;
      read += n;
      takeBuffer();
    }
    return taken;
  }
  // Only what had arrived when the flush began is type-ahead; a key sent
  // while it is being taken answers the prompt that follows.
  std::size_t left = waiting > 0 ? static_cast<std::size_t>(waiting) : 0;
  while (left > 0) {
    const std::size_t n = ReadReady(std::min(left, kReadPiece));
    if (n == 0) break;
    left -= std::min(left, n);
    takeBuffer();
  }
  NoticeEnd();
  return taken;
}

void CallerStream::NoticeEnd() {
  pollfd ready{inFd_.get(), POLLIN | POLLRDHUP, 0};
  const int result = poll(&ready, 1, 0);
  if (result < 0) {
    if (errno == EINTR) return;
    Failed(errno);
  }
  if (result == 0) return;
  if ((ready.revents & POLLNVAL) != 0) Failed(EBADF);
  // A pipe whose writer has closed, with nothing left in it.
  if ((ready.revents & POLLIN) == 0) Lost();
  // A socket whose peer has shut down sending: if nothing is left either,
  // all a read can give is the end of file.
  int waiting = 0;
  if ((ready.revents & POLLRDHUP) != 0 && ioctl(inFd_.get(), FIONREAD, &waiting) == 0 &&
      waiting == 0) {
    Lost();
  }
}

std::size_t CallerStream::ReadReady(std::size_t limit) {
  pollfd ready{inFd_.get(), POLLIN, 0};
  const int result = poll(&ready, 1, 0);
  if (result < 0) {
    if (errno == EINTR) return 0;
    Failed(errno);
  }
  if (result == 0) return 0;
  if ((ready.revents & POLLNVAL) != 0) Failed(EBADF);
  // A hang-up or an error with nothing left to read: the caller has gone.
  if ((ready.revents & POLLIN) == 0) Lost();
  return ReadOnce(limit);
}

std::size_t CallerStream::ReadOnce(std::size_t limit) {
  char buffer[kReadPiece];
  const ssize_t n = read(inFd_.get(), buffer, std::min(limit, sizeof buffer));
  if (n > 0) {
    received_.erase(0, readPosition_);
    readPosition_ = 0;
    const std::string_view bytes(buffer, static_cast<std::size_t>(n));
    std::string answers;
    if (charset_.utf8()) {
      between_.clear();
      codec_->Decode(bytes, between_, answers);
      charset_.Decode(between_, received_);
    } else {
      codec_->Decode(bytes, received_, answers);
    }
    if (!answers.empty()) {
      // A telnet client is answered at once, not when the door next writes.
      QueueRaw(answers);
      Flush();
    }
    return static_cast<std::size_t>(n);
  }
  if (n == 0) Lost();
  if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) return 0;
  Failed(errno);
}

void CallerStream::MarkGone() {
  gone_ = true;
  queue_.clear();
  DropReceived();
}

void CallerStream::Lost() {
  MarkGone();
  throw HangUp();
}

void CallerStream::Failed(int err) {
  if (MeansCallerGone(err)) Lost();
  errno = err;
  ThrowErrno(ErrorLocation::kLinkIo);
}

}  // namespace wallnote
