#include "platform/appended_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>

#include "platform/atomic_file.h"
#include "platform/file_modes.h"
#include "platform/unique_fd.h"

namespace wallnote {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr std::size_t kCopyChunk = std::size_t{64} * 1024;

milliseconds Remaining(steady_clock::time_point deadline) {
  const steady_clock::time_point now = steady_clock::now();
  if (now >= deadline) return milliseconds{0};
  return std::chrono::duration_cast<milliseconds>(deadline - now) + milliseconds{1};
}

// True when the descriptor is still the file that the name names: a
// replacement renames a new file over the name while the old one stays open.
bool StillNamed(int fd, const std::string& name) {
  struct stat opened {};
  struct stat named {};
  return ::fstat(fd, &opened) == 0 && ::lstat(name.c_str(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Opens the file (creating it when missing) and takes the flock operation on
// it, until the locked descriptor is the named file; fatal when that takes
// longer than lockWait.
UniqueFd OpenLocked(const std::string& name, int flags, int operation, ErrorLocation location,
                    milliseconds lockWait) {
  const steady_clock::time_point deadline = steady_clock::now() + lockWait;
  for (;;) {
    UniqueFd fd = OpenDataFile(name, flags | O_CREAT, FileAccess::kShared, location);
    if (!LockWithin(fd.get(), operation, Remaining(deadline))) {
      throw FatalError(
          errno == EWOULDBLOCK ? error_code::kPathFileAccess : ErrorCodeFromErrno(errno), location);
    }
    if (StillNamed(fd.get(), name)) return fd;
    if (steady_clock::now() >= deadline) throw FatalError(error_code::kPathFileAccess, location);
  }
}

// Copies from offset to the end of fd into file.
void CopyFrom(int fd, off_t offset, AtomicFile& file, ErrorLocation location) {
  std::string chunk(kCopyChunk, '\0');
  for (;;) {
    const ssize_t n = ::pread(fd, chunk.data(), chunk.size(), offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowErrno(location);
    }
    if (n == 0) return;
    file.Write(std::string_view(chunk.data(), static_cast<std::size_t>(n)));
    offset += n;
  }
}

// Appends line and CR LF to fd, whose exclusive flock the caller holds: whole
// or not at all. One writev() keeps the line whole against anyone appending
// without the lock, and needs no memory on a way out where none may be left;
// a short write (a full disk) is cut off again at the size the file had, so
// the next line never runs on from half of this one.
bool AppendWhole(int fd, std::string_view line) noexcept {
  struct stat before {};
  if (::fstat(fd, &before) != 0) return false;
  char lineEnd[] = {'\r', '\n'};
  iovec parts[2] = {{const_cast<char*>(line.data()), line.size()}, {lineEnd, sizeof lineEnd}};
  const ssize_t size = static_cast<ssize_t>(line.size() + sizeof lineEnd);
  ssize_t n;
  do {
    n = ::writev(fd, parts, 2);
  } while (n < 0 && errno == EINTR);
  if (n == size) return true;
  const int err = n < 0 ? errno : ENOSPC;
  if (n > 0 && ::ftruncate(fd, before.st_size) != 0) {
    // Nothing more can be done for the file; the failure below says why.
  }
  errno = err;
  return false;
}

}  // namespace

void AppendLine(const std::string& name, std::string_view line, ErrorLocation location,
                milliseconds lockWait) {
  const UniqueFd fd = OpenLocked(name, O_WRONLY | O_APPEND, LOCK_EX, location, lockWait);
  if (!AppendWhole(fd.get(), line)) ThrowErrno(location);
}

bool TryAppendLine(const std::string& name, std::string_view line, int timeoutMs) noexcept {
  try {
    const UniqueFd fd = OpenLocked(name, O_WRONLY | O_APPEND, LOCK_EX, ErrorLocation::kLogWrite,
                                   milliseconds{timeoutMs});
    return AppendWhole(fd.get(), line);
  } catch (...) {
    return false;
  }
}

std::optional<FileMark> MarkFile(const std::string& name) {
  struct stat info {};
  if (::lstat(name.c_str(), &info) != 0) return std::nullopt;
  return FileMark{info.st_dev, info.st_ino, info.st_size};
}

void ReplaceAppendedFile(const std::string& name, std::string_view head,
                         std::optional<FileMark> keepAfter, ErrorLocation location,
                         milliseconds lockWait) {
  const UniqueFd old = OpenLocked(name, O_RDONLY, LOCK_EX, location, lockWait);
  struct stat info {};
  if (::fstat(old.get(), &info) != 0) ThrowErrno(location);
  AtomicFile file(name, location);
  file.Write(head);
  if (keepAfter) {
    const bool same = keepAfter->device == info.st_dev && keepAfter->inode == info.st_ino &&
                      keepAfter->size <= info.st_size;
    CopyFrom(old.get(), same ? keepAfter->size : 0, file, location);
  }
  // Renamed while the old file is still locked: an appender waiting for it
  // then finds the name moved on and writes to the new file.
  file.Commit();
}

}  // namespace wallnote
