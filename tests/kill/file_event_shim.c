// A preloaded library (LD_PRELOAD) that numbers every event of the door on
// its data files and can stop the door at one of them. An event is a call on
// a file the door opened for writing whose name begins with "wallnote." (the
// data files, their temporary files, the lock, the log and the error file;
// the lock and the log also when opened for reading, to be locked), or on the
// board folder itself: open, write, half of a write, fsync, flock,
// fchmod, fchown, ftruncate, close, and rename, link or unlink of such a name.
//
//   WALLNOTE_EVENTS=<file>   appends one line per event: its number, the
//                            call, the name, the microseconds it took and
//                            the monotonic clock in microseconds at its end
//   WALLNOTE_KILL_AT=<n>     SIGKILL right after event n (a half-write event
//                            writes the first half of the bytes, then dies)
//   WALLNOTE_STOP_AT=<n>     SIGSTOP right after event n; SIGCONT goes on
//
// A write in append mode (one log or error line) is one event: the kernel
// never leaves half of it, so it has no half-write.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

enum { kMaxFds = 1024, kNameSize = 96 };

struct Tracked {
  int watched;
  int append;
  char name[kNameSize];
};

static struct Tracked tracked[kMaxFds];
static long events;
static long killAt = -1;
static long stopAt = -1;
static int traceFd = -2;  // -2: not set up yet, -1: no trace

static ssize_t (*realWrite)(int, const void*, size_t);

static void* Real(const char* name) { return dlsym(RTLD_NEXT, name); }

static void SetUp(void) {
  if (traceFd != -2) return;
  realWrite = (ssize_t(*)(int, const void*, size_t))Real("write");
  int (*realOpen)(const char*, int, ...) = (int (*)(const char*, int, ...))Real("open");
  const char* trace = getenv("WALLNOTE_EVENTS");
  traceFd = trace != NULL ? realOpen(trace, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
  const char* kill = getenv("WALLNOTE_KILL_AT");
  if (kill != NULL) killAt = atol(kill);
  const char* stop = getenv("WALLNOTE_STOP_AT");
  if (stop != NULL) stopAt = atol(stop);
}

static const char* BaseName(const char* path) {
  const char* slash = strrchr(path, '/');
  return slash != NULL ? slash + 1 : path;
}

static int IsDataName(const char* path) {
  return path != NULL && strncmp(BaseName(path), "wallnote.", 9) == 0;
}

static long long Microseconds(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (long long)now.tv_sec * 1000000 + now.tv_nsec / 1000;
}

// Numbers one event, traces it, and dies or stops when it is the chosen one.
static void Event(const char* call, const char* name, long long startedUs) {
  SetUp();
  long n = ++events;
  if (traceFd >= 0) {
    char line[256];
    const long long now = Microseconds();
    int length =
        snprintf(line, sizeof line, "%ld %s %s %lld %lld\n", n, call, name, now - startedUs, now);
    if (length > 0) realWrite(traceFd, line, (size_t)length);
  }
  if (n == killAt) raise(SIGKILL);
  if (n == stopAt) raise(SIGSTOP);
}

static struct Tracked* Watched(int fd) {
  return fd >= 0 && fd < kMaxFds && tracked[fd].watched ? &tracked[fd] : NULL;
}

static void Watch(int fd, const char* path, int flags) {
  if (fd < 0 || fd >= kMaxFds) return;
  const int writing = (flags & O_ACCMODE) != O_RDONLY || (flags & O_CREAT) != 0;
  const int folder = (flags & O_DIRECTORY) != 0 || strcmp(path, ".") == 0;
  // The lock and the log are also opened for reading only, to be locked.
  const char* base = BaseName(path);
  const int locked = strcmp(base, "wallnote.lck") == 0 || strcmp(base, "wallnote.log") == 0;
  tracked[fd].watched = (IsDataName(path) && (writing || locked)) || folder;
  tracked[fd].append = (flags & O_APPEND) != 0;
  snprintf(tracked[fd].name, kNameSize, "%s", folder ? "(folder)" : BaseName(path));
}

static int OpenWith(const char* symbol, int dirfd, const char* path, int flags, mode_t mode) {
  SetUp();
  long long started = Microseconds();
  int fd;
  if (dirfd == -1) {
    int (*real)(const char*, int, ...) = (int (*)(const char*, int, ...))Real(symbol);
    fd = real(path, flags, mode);
  } else {
    int (*real)(int, const char*, int, ...) = (int (*)(int, const char*, int, ...))Real(symbol);
    fd = real(dirfd, path, flags, mode);
  }
  if (fd >= 0) {
    Watch(fd, path, flags);
    if (Watched(fd) != NULL) Event("open", tracked[fd].name, started);
  }
  return fd;
}

static mode_t ModeOf(int flags, va_list args) {
  return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(args, mode_t) : 0;
}

int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  mode_t mode = ModeOf(flags, args);
  va_end(args);
  return OpenWith("open", -1, path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  mode_t mode = ModeOf(flags, args);
  va_end(args);
  return OpenWith("open64", -1, path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  mode_t mode = ModeOf(flags, args);
  va_end(args);
  return OpenWith("openat", dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  mode_t mode = ModeOf(flags, args);
  va_end(args);
  return OpenWith("openat64", dirfd, path, flags, mode);
}

ssize_t write(int fd, const void* data, size_t size) {
  SetUp();
  struct Tracked* file = Watched(fd);
  if (file == NULL) return realWrite(fd, data, size);
  long long started = Microseconds();
  if (!file->append && size > 1 && events + 1 == killAt) {
    realWrite(fd, data, size / 2);
    Event("half-write", file->name, started);
  } else if (!file->append && size > 1) {
    ++events;  // the half-write event that was not chosen
  }
  ssize_t n = realWrite(fd, data, size);
  Event(file->append ? "append" : "write", file->name, started);
  return n;
}

#define ON_FD(call, type, ...)                         \
  SetUp();                                             \
  type (*real)() = (type(*)())Real(#call);             \
  struct Tracked* file = Watched(fd);                  \
  long long started = Microseconds();                  \
  type result = real(__VA_ARGS__);                     \
  if (file != NULL) Event(#call, file->name, started); \
  return result;

int fsync(int fd) { ON_FD(fsync, int, fd) }
int fdatasync(int fd) { ON_FD(fdatasync, int, fd) }
int fchmod(int fd, mode_t mode) { ON_FD(fchmod, int, fd, mode) }
int fchown(int fd, uid_t owner, gid_t group) { ON_FD(fchown, int, fd, owner, group) }
int ftruncate(int fd, off_t length) { ON_FD(ftruncate, int, fd, length) }

// The call is named by what it asks: flock-ex, flock-sh or flock-un, or
// flock-busy when a lock asked for without waiting is held elsewhere.
int flock(int fd, int operation) {
  SetUp();
  int (*real)(int, int) = (int (*)(int, int))Real("flock");
  struct Tracked* file = Watched(fd);
  long long started = Microseconds();
  int result = real(fd, operation);
  if (file != NULL) {
    const int err = errno;
    const int kind = operation & ~LOCK_NB;
    Event(result != 0 && err == EWOULDBLOCK ? "flock-busy"
          : kind == LOCK_EX                 ? "flock-ex"
          : kind == LOCK_SH                 ? "flock-sh"
                                            : "flock-un",
          file->name, started);
    errno = err;
  }
  return result;
}

int close(int fd) {
  SetUp();
  int (*real)(int) = (int (*)(int))Real("close");
  struct Tracked* file = Watched(fd);
  char name[kNameSize];
  if (file != NULL) {
    snprintf(name, kNameSize, "%s", file->name);
    file->watched = 0;
  }
  long long started = Microseconds();
  int result = real(fd);
  if (file != NULL) Event("close", name, started);
  return result;
}

#define ON_NAMES(call, test, ...)                    \
  SetUp();                                           \
  int (*real)() = (int (*)())Real(#call);            \
  long long started = Microseconds();                \
  int result = real(__VA_ARGS__);                    \
  if (test) Event(#call, BaseName(target), started); \
  return result;

int rename(const char* from, const char* target) {
  ON_NAMES(rename, IsDataName(from) || IsDataName(target), from, target)
}
int renameat(int fromDir, const char* from, int toDir, const char* target) {
  ON_NAMES(renameat, IsDataName(from) || IsDataName(target), fromDir, from, toDir, target)
}
int renameat2(int fromDir, const char* from, int toDir, const char* target, unsigned flags) {
  ON_NAMES(renameat2, IsDataName(from) || IsDataName(target), fromDir, from, toDir, target, flags)
}
int link(const char* from, const char* target) { ON_NAMES(link, IsDataName(target), from, target) }
int linkat(int fromDir, const char* from, int toDir, const char* target, int flags) {
  ON_NAMES(linkat, IsDataName(target), fromDir, from, toDir, target, flags)
}
int unlink(const char* target) { ON_NAMES(unlink, IsDataName(target), target) }
int unlinkat(int dir, const char* target, int flags) {
  ON_NAMES(unlinkat, IsDataName(target), dir, target, flags)
}
