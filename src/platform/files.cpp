#include "platform/files.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "platform/clock.h"

namespace wallnote {
namespace {

constexpr std::size_t kReadChunk = std::size_t{64} * 1024;

// Writes all of data, retrying after signals and short writes; false with errno
// set on failure.
bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

bool FileExists(const std::string& name) {
  if (name.empty()) return false;
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat info {};
  bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  ::close(fd);
  return regular;
}

bool PathExists(const std::string& name) {
  struct stat info {};
  return !name.empty() && ::lstat(name.c_str(), &info) == 0;
}

LineReader::LineReader(const std::string& name, ErrorLocation location) : location_(location) {
  fd_ = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) ThrowErrno(location_);
  struct stat info {};
  if (::fstat(fd_, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    throw FatalError(ErrorCodeFromErrno(EISDIR), location_);
  }
}

LineReader::~LineReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool LineReader::Fill() {
  if (eof_) return false;
  if (position_ > 0) {
    buffer_.erase(0, position_);
    position_ = 0;
  }
  std::size_t old = buffer_.size();
  buffer_.resize(old + kReadChunk);
  ssize_t n;
  do {
    n = ::read(fd_, buffer_.data() + old, kReadChunk);
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    buffer_.resize(old);
    ThrowErrno(location_);
  }
  buffer_.resize(old + static_cast<std::size_t>(n));
  if (n == 0) eof_ = true;
  return n > 0;
}

bool LineReader::AtEnd() {
  while (position_ >= buffer_.size()) {
    if (!Fill()) return true;
  }
  return false;
}

bool LineReader::Next(std::string& line) {
  if (AtEnd()) return false;
  std::size_t searchFrom = position_;
  for (;;) {
    std::size_t lf = buffer_.find('\n', searchFrom);
    if (lf != std::string::npos) {
      line.assign(buffer_, position_, lf - position_);
      position_ = lf + 1;
      break;
    }
    searchFrom = buffer_.size() - position_;  // offset survives Fill's compaction
    if (!Fill()) {
      line.assign(buffer_, position_, std::string::npos);
      position_ = buffer_.size();
      break;
    }
    searchFrom += position_;
  }
  std::size_t endOfText = line.find('\x1A');
  if (endOfText != std::string::npos) {
    line.resize(endOfText);
    buffer_.clear();
    position_ = 0;
    eof_ = true;
    if (line.empty()) return false;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

std::string LineReader::Required() {
  std::string line;
  if (!Next(line)) throw FatalError(error_code::kInputPastEnd, location_);
  return line;
}

std::optional<std::string> ReadRegularFile(const std::string& name, ErrorLocation location,
                                           std::int64_t* modified) {
  int fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    if (errno == ELOOP) throw FatalError(error_code::kPathFileAccess, location);
    ThrowErrno(location);
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    throw FatalError(error_code::kPathFileAccess, location);
  }
  if (modified != nullptr) *modified = static_cast<std::int64_t>(info.st_mtime);
  std::string bytes;
  char chunk[8192];
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      throw FatalError(ErrorCodeFromErrno(err), location);
    }
    if (n == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return bytes;
}

void WriteFileAtomically(const std::string& name, std::string_view content, ErrorLocation location,
                         mode_t mode) {
  std::string temporary = name + "." + std::to_string(::getpid()) + ".tmp";
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) ThrowErrno(location);
  if (!WriteAll(fd, content) || ::fsync(fd) != 0) {
    int err = errno;
    ::close(fd);
    ::unlink(temporary.c_str());
    throw FatalError(ErrorCodeFromErrno(err), location);
  }
  if (::close(fd) != 0 || ::rename(temporary.c_str(), name.c_str()) != 0) {
    int err = errno;
    ::unlink(temporary.c_str());
    throw FatalError(ErrorCodeFromErrno(err), location);
  }
}

void AppendLine(const std::string& name, std::string_view line, ErrorLocation location) {
  int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) ThrowErrno(location);
  std::string whole(line);
  whole += "\r\n";
  // One write() keeps the line whole against other nodes appending at once.
  ssize_t n;
  do {
    n = ::write(fd, whole.data(), whole.size());
  } while (n < 0 && errno == EINTR);
  int err = n < 0 ? errno : ENOSPC;
  ::close(fd);
  if (n != static_cast<ssize_t>(whole.size())) throw FatalError(ErrorCodeFromErrno(err), location);
}

bool TryAppendLine(const std::string& name, std::string_view line, int timeoutMs) {
  SystemClock clock;
  const std::int64_t deadline = clock.SteadyMs() + timeoutMs;
  const auto timeLeft = [&] {
    return static_cast<int>(std::max<std::int64_t>(deadline - clock.SteadyMs(), 0));
  };
  // O_NONBLOCK: a log that is a FIFO nobody reads (or a device) must not
  // hold the door; for a regular file it changes nothing.
  int fd;
  do {
    fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0666);
  } while (fd < 0 && errno == EINTR && timeLeft() > 0);
  if (fd < 0) return false;
  // One writev() keeps the line whole, as one write() does, and needs no
  // memory on a way out where none may be left.
  char lineEnd[] = {'\r', '\n'};
  iovec parts[2] = {{const_cast<char*>(line.data()), line.size()}, {lineEnd, sizeof lineEnd}};
  const ssize_t size = static_cast<ssize_t>(line.size() + sizeof lineEnd);
  ssize_t n;
  for (;;) {
    n = ::writev(fd, parts, 2);
    if (n >= 0 || timeLeft() == 0) break;
    if (errno == EAGAIN) {
      pollfd room{fd, POLLOUT, 0};
      if (::poll(&room, 1, timeLeft()) > 0 && (room.revents & POLLOUT) == 0) break;
    } else if (errno != EINTR) {
      break;
    }
  }
  ::close(fd);
  return n == size;
}

}  // namespace wallnote
