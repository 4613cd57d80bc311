#include "platform/file_modes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace wallnote {
namespace {

constexpr mode_t kOwnerOnlyMode = 0600;
constexpr mode_t kGroupMode = 0660;
constexpr mode_t kEveryoneMode = 0666;

mode_t CurrentUmask() {
  // umask() can only be read by setting it; the door has one thread, so
  // nothing else creates a file in between.
  const mode_t mask = ::umask(0077);
  ::umask(mask);
  return mask;
}

[[noreturn]] void ThrowAccess(ErrorLocation location) {
  throw FatalError(error_code::kPathFileAccess, location);
}

// Opens without following a link and without blocking; none with errno set.
UniqueFd OpenQuietly(const std::string& name, int flags) {
  int fd;
  do {
    fd = ::open(name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, kOwnerOnlyMode);
  } while (fd < 0 && errno == EINTR);
  return UniqueFd(fd);
}

}  // namespace

std::string FolderOf(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return name.substr(0, slash);
}

void SetCreationModes(int fd, const std::string& name, FileAccess access, ErrorLocation location) {
  struct stat folder {};
  if (::stat(FolderOf(name).c_str(), &folder) != 0) ThrowErrno(location);
  mode_t mode;
  if ((folder.st_mode & S_ISGID) != 0) {
    mode = kGroupMode;
    struct stat file {};
    if (::fstat(fd, &file) != 0) ThrowErrno(location);
    // Linux gives a new file the folder's group by itself; where a file system
    // does not, the group is set here, and a file that cannot get it is kept
    // to its owner rather than opened to some other group.
    if (file.st_gid != folder.st_gid && ::fchown(fd, static_cast<uid_t>(-1), folder.st_gid) != 0) {
      mode = kOwnerOnlyMode;
    }
  } else if (access == FileAccess::kOwnerOnly) {
    mode = kOwnerOnlyMode;
  } else {
    mode = kEveryoneMode & ~CurrentUmask();
  }
  if (::fchmod(fd, mode) != 0) ThrowErrno(location);
}

UniqueFd OpenDataFile(const std::string& name, int flags, FileAccess access,
                      ErrorLocation location) {
  const bool create = (flags & O_CREAT) != 0;
  const int openFlags = flags & ~(O_CREAT | O_EXCL);
  for (;;) {
    UniqueFd fd = OpenQuietly(name, openFlags);
    bool created = false;
    if (!fd.valid() && errno == ENOENT && create) {
      // Created exclusively, so the modes are set on a file that this door
      // made and no one else has opened yet.
      fd = OpenQuietly(name, openFlags | O_CREAT | O_EXCL);
      if (!fd.valid() && errno == EEXIST) continue;  // another node made it first
      created = fd.valid();
    }
    if (!fd.valid()) {
      // ELOOP: a symbolic link; ENXIO: a FIFO with no reader, or a socket.
      if (errno == ELOOP || errno == ENXIO) ThrowAccess(location);
      if (errno == ENOENT && !create) return fd;
      ThrowErrno(location);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) ThrowAccess(location);
    if (created) SetCreationModes(fd.get(), name, access, location);
    return fd;
  }
}

}  // namespace wallnote
