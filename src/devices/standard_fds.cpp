#include "devices/standard_fds.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/unique_fd.h"

namespace wallnote {

void OpenMissingStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lowest free number is taken, which is this one; it stays open for
    // the rest of the run, as the standard descriptor it now is.
    UniqueFd placeholder(::open("/dev/null", O_RDWR));
    if (placeholder.get() == fd) {
      placeholder.Release();
    } else if (placeholder.valid()) {
      ::dup2(placeholder.get(), fd);
    }
  }
}

bool SameOpenFile(int a, int b) {
  struct stat first {};
  struct stat second {};
  return ::fstat(a, &first) == 0 && ::fstat(b, &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

}  // namespace wallnote
