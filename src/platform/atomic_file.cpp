#include "platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/hex_text.h"

namespace wallnote {
namespace {

constexpr std::string_view kTemporaryEnd = ".tmp";
constexpr std::size_t kRandomBytes = 8;
constexpr std::time_t kLeftoverAge = 60;

bool AllOf(std::string_view text, bool (*test)(char)) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!test(c)) return false;
  }
  return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f'); }

// Removes the part after the last dot when it passes test; false otherwise.
bool DropPart(std::string_view& text, bool (*test)(char), std::size_t length = 0) {
  const std::size_t dot = text.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view part = text.substr(dot + 1);
  if (!AllOf(part, test) || (length != 0 && part.size() != length)) return false;
  text = text.substr(0, dot);
  return true;
}

void SyncFolder(const std::string& folder, ErrorLocation location) {
  const UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valid()) ThrowErrno(location);
  // Some file systems cannot sync a folder (EINVAL); the rename stands there
  // as well as it can.
  if (::fsync(fd.get()) != 0 && errno != EINVAL) ThrowErrno(location);
}

// The removal test of RemoveLeftoverTemporaries for one entry of folder.
void RemoveIfLeftOver(int folderFd, const char* entry) {
  const UniqueFd fd(::openat(folderFd, entry, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid()) return;
  struct stat info {};
  const bool old = ::fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode) &&
                   info.st_mtim.tv_sec + kLeftoverAge < std::time(nullptr);
  if (old && ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) {
    // The name must still be this file: a writer that renamed it away since
    // has made it a data file.
    struct stat now {};
    if (::fstatat(folderFd, entry, &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == info.st_dev &&
        now.st_ino == info.st_ino) {
      ::unlinkat(folderFd, entry, 0);
    }
  }
}

}  // namespace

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

std::string TemporaryNameFor(std::string_view prefix, ErrorLocation location) {
  std::string name(prefix);
  name += "." + std::to_string(::getpid()) + "." + RandomHexDigits(kRandomBytes, location);
  name += kTemporaryEnd;
  return name;
}

AtomicFile::AtomicFile(std::string name, ErrorLocation location, FileAccess access)
    : name_(std::move(name)), location_(location) {
  for (;;) {
    temporary_ = TemporaryNameFor(name_, location_);
    // Created owner-only; the modes it is meant to have are set on the
    // descriptor before a byte is written.
    fd_.Reset(
        ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd_.valid()) break;
    if (errno == EINTR || errno == EEXIST) continue;  // a name that exists is never reused
    ThrowErrno(location_);
  }
  // A new file no one else has opened: the lock is free.
  if (::flock(fd_.get(), LOCK_EX | LOCK_NB) != 0) Fail(errno);
  try {
    SetCreationModes(fd_.get(), temporary_, access, location_);
  } catch (...) {
    Discard();
    throw;
  }
}

AtomicFile::~AtomicFile() { Discard(); }

void AtomicFile::Discard() noexcept {
  if (!fd_.valid()) return;
  fd_.Reset();
  ::unlink(temporary_.c_str());
}

void AtomicFile::Fail(int err) {
  Discard();
  throw FatalError(ErrorCodeFromErrno(err), location_);
}

void AtomicFile::Write(std::string_view data) {
  if (!WriteAll(fd_.get(), data)) Fail(errno);
}

void AtomicFile::Sync() {
  if (::fsync(fd_.get()) != 0) Fail(errno);
  synced_ = true;
}

void AtomicFile::Commit() {
  if (!synced_) Sync();
  if (::rename(temporary_.c_str(), name_.c_str()) != 0) Fail(errno);
  // Closed only after the rename: until then the lock says "being written".
  fd_.Reset();
  SyncFolder(FolderOf(name_), location_);
}

void WriteFileAtomically(const std::string& name, std::string_view content, ErrorLocation location,
                         FileAccess access) {
  AtomicFile file(name, location, access);
  file.Write(content);
  file.Commit();
}

bool IsTemporaryName(std::string_view entry, std::string_view prefix) {
  if (!entry.ends_with(kTemporaryEnd)) return false;
  std::string_view rest = entry.substr(0, entry.size() - kTemporaryEnd.size());
  // name.<pid>.<random>.tmp, or name.<pid>.tmp from older versions.
  DropPart(rest, IsHexDigit, kRandomBytes * 2);
  if (!DropPart(rest, IsDigit)) return false;
  return !rest.empty() && rest.starts_with(prefix);
}

void RemoveLeftoverTemporaries(const std::string& folder, std::string_view prefix) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  const int folderFd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    if (IsTemporaryName(entry->d_name, prefix)) RemoveIfLeftOver(folderFd, entry->d_name);
  }
  ::closedir(dir);
}

}  // namespace wallnote
