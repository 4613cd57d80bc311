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

// The first retry comes soon (a save takes a few milliseconds) and later ones
// no more than half a millisecond apart: with 64 nodes saving at once, longer
// pauses left the lock free between holders for most of the time (a worst
// wait of 950 ms with 10 ms pauses, 360 ms with these; see the many-nodes
// benchmark). A waiting node sleeps between tries, so it costs little.
constexpr microseconds kFirstPause{250};
constexpr microseconds kLongestPause{500};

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

FileLock::FileLock(const std::string& name, ErrorLocation location, std::chrono::milliseconds wait)
    // Opened for writing, as lock files are, though flock needs no more than
    // reading: every node that takes the lock is one that writes the board.
    : fd_(OpenDataFile(name, O_RDWR | O_CREAT, FileAccess::kOwnerOnly, location)) {
  if (!LockWithin(fd_.get(), LOCK_EX, wait)) {
    throw FatalError(errno == EWOULDBLOCK ? error_code::kPathFileAccess : ErrorCodeFromErrno(errno),
                     location);
  }
}

}  // namespace wallnote
