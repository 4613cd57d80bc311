#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/file_modes.h"

namespace wallnote {
namespace {

using std::chrono::microseconds;
using std::chrono::steady_clock;

// The first retry comes soon (a save takes about a millisecond); later ones
// back off so that many waiting nodes do not spin.
constexpr microseconds kFirstPause{250};
constexpr microseconds kLongestPause{10000};

void Sleep(microseconds pause) {
  timespec span{};
  span.tv_sec = static_cast<time_t>(pause.count() / 1000000);
  span.tv_nsec = static_cast<long>((pause.count() % 1000000) * 1000);
  // A signal cuts the sleep short; the caller simply tries again.
  ::nanosleep(&span, nullptr);
}

}  // namespace

bool LockWithin(int fd, int operation, std::chrono::milliseconds wait) {
  const steady_clock::time_point deadline = steady_clock::now() + wait;
  microseconds pause = kFirstPause;
  for (;;) {
    if (::flock(fd, operation | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return false;
    const steady_clock::time_point now = steady_clock::now();
    if (now >= deadline) {
      errno = EWOULDBLOCK;
      return false;
    }
    Sleep(std::min(pause, std::chrono::duration_cast<microseconds>(deadline - now)));
    pause = std::min(pause * 2, kLongestPause);
  }
}

FileLock::FileLock(const std::string& name, ErrorLocation location,
                   std::chrono::milliseconds wait) {
  const steady_clock::time_point start = steady_clock::now();
  // Read access is all flock needs, and all another user of the group needs.
  fd_ = OpenDataFile(name, O_RDONLY | O_CREAT, FileAccess::kOwnerOnly, location);
  if (!LockWithin(fd_, LOCK_EX, wait)) {
    const int err = errno;
    ::close(fd_);
    fd_ = -1;
    throw FatalError(err == EWOULDBLOCK ? error_code::kPathFileAccess : ErrorCodeFromErrno(err),
                     location);
  }
  waited_ = std::chrono::duration_cast<microseconds>(steady_clock::now() - start);
}

FileLock::~FileLock() {
  // Closing the only descriptor releases the lock.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace wallnote
