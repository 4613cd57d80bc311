#include "history/history_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/atomic_file.h"
#include "platform/failures.h"
#include "platform/files.h"
#include "platform/unique_fd.h"
#include "visit/slots.h"

namespace wallnote {
namespace {

constexpr ErrorLocation kHere = ErrorLocation::kHistory;
constexpr int kNameAttempts = 100;
// Temporary version files are .version.<pid>.<16 hex digits>.tmp, the
// pattern the board folder's own temporary files follow.
constexpr std::string_view kTemporaryPrefix = ".version";

[[noreturn]] void Fail(int err) { throw FatalError(ErrorCodeFromErrno(err), kHere); }
// A symlink, a FIFO or another user's folder where a file or folder of the
// door's own belongs.
[[noreturn]] void Refuse() { throw FatalError(error_code::kPathFileAccess, kHere); }

// Renames without ever replacing: false with errno EEXIST when the name is
// taken. Falls back to a hard link where the file system has no such rename.
bool RenameNoReplace(int dir, const std::string& from, const std::string& to) {
  if (::renameat2(dir, from.c_str(), dir, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (::linkat(dir, from.c_str(), dir, to.c_str(), 0) != 0) return false;
  ::unlinkat(dir, from.c_str(), 0);
  return true;
}

mode_t CurrentUmask() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

}  // namespace

std::optional<HistoryFolder> HistoryFolder::Open(bool create) {
  return OpenTrusting(create, ::geteuid());
}

std::optional<HistoryFolder> HistoryFolder::OpenToRead(uid_t boardOwner) {
  return OpenTrusting(false, boardOwner);
}

std::optional<HistoryFolder> HistoryFolder::OpenTrusting(bool create, uid_t trustedOwner) {
  struct stat board {};
  if (::stat(".", &board) != 0) Fail(errno);
  const bool groupShared = (board.st_mode & S_ISGID) != 0;
  const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::open(kHistoryFolder, flags);
  if (fd < 0 && errno == ENOENT) {
    if (!create) return std::nullopt;
    const mode_t mode = groupShared ? (S_ISGID | 0770) : 0700;
    if (::mkdir(kHistoryFolder, mode) != 0 && errno != EEXIST) Fail(errno);
    fd = ::open(kHistoryFolder, flags);
    if (fd < 0) Fail(errno);
    // mkdir's mode passes through the umask; the folder's modes are set here,
    // on the folder just opened, and only when this user made it.
    struct stat made {};
    if (::fstat(fd, &made) == 0 && made.st_uid == ::geteuid()) {
      if (groupShared) (void)::fchown(fd, static_cast<uid_t>(-1), board.st_gid);
      (void)::fchmod(fd, mode);
    }
  }
  if (fd < 0 && (errno == ELOOP || errno == ENOTDIR)) Refuse();
  if (fd < 0) Fail(errno);
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    int err = errno;
    ::close(fd);
    Fail(err);
  }
  // Another user's folder could hold links or files of theirs; a group's
  // folder is trusted only where the board folder itself is shared by group.
  // A reader trusts the board owner's folder as well as its own.
  const bool ours = info.st_uid == ::geteuid() || info.st_uid == trustedOwner;
  const bool groups = groupShared && info.st_gid == board.st_gid && (info.st_mode & 0070) == 0070 &&
                      (info.st_mode & 0007) == 0;
  if (!S_ISDIR(info.st_mode) || !(ours || groups)) {
    ::close(fd);
    Refuse();
  }
  return HistoryFolder(fd, groupShared, board.st_gid);
}

HistoryFolder::~HistoryFolder() {
  if (fd_ >= 0) ::close(fd_);
}

HistoryFolder::HistoryFolder(HistoryFolder&& other) noexcept
    : fd_(other.fd_), groupShared_(other.groupShared_), group_(other.group_) {
  other.fd_ = -1;
}

std::vector<VersionName> HistoryFolder::Versions() const {
  int copy = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (copy < 0) Fail(errno);
  DIR* dir = ::fdopendir(copy);
  if (dir == nullptr) {
    int err = errno;
    ::close(copy);
    Fail(err);
  }
  std::vector<VersionName> versions;
  errno = 0;
  while (const dirent* entry = ::readdir(dir)) {
    if (std::optional<VersionName> v = ParseVersionName(entry->d_name)) versions.push_back(*v);
  }
  const int err = errno;
  ::closedir(dir);
  if (err != 0) Fail(err);
  std::sort(versions.begin(), versions.end(), [](const VersionName& a, const VersionName& b) {
    if (a.slotId != b.slotId) return SlotNumber(a.slotId) < SlotNumber(b.slotId);
    if (a.number != b.number) return a.number < b.number;
    return a.keptAt < b.keptAt;
  });
  return versions;
}

std::vector<VersionName> HistoryFolder::Versions(char slotId) const {
  std::vector<VersionName> all = Versions();
  std::vector<VersionName> slot;
  for (const VersionName& v : all) {
    if (v.slotId == slotId) slot.push_back(v);
  }
  return slot;
}

std::string HistoryFolder::Read(const VersionName& version) const {
  const std::string name = FormatVersionName(version);
  const UniqueFd fd(::openat(fd_, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid() && errno == ELOOP) Refuse();
  if (!fd.valid()) Fail(errno);
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) Refuse();
  return ReadToEnd(fd.get(), kHere);
}

bool HistoryFolder::HoldsCopy(const std::vector<VersionName>& versions,
                              std::string_view bytes) const {
  for (const VersionName& v : versions) {
    // Sizes first: most versions differ in length, and a stat costs less
    // than a read.
    struct stat info {};
    if (::fstatat(fd_, FormatVersionName(v).c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(info.st_mode) || static_cast<std::size_t>(info.st_size) != bytes.size()) continue;
    if (Read(v) == bytes) return true;
  }
  return false;
}

VersionName HistoryFolder::Add(char slotId, std::string_view bytes, std::int64_t keptAt) {
  std::int64_t highest = 0;
  for (const VersionName& v : Versions(slotId)) highest = std::max(highest, v.number);

  const std::string temporary = TemporaryNameFor(kTemporaryPrefix, kHere);
  int fd =
      ::openat(fd_, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) Fail(errno);
  auto failWith = [&](int err) {
    ::close(fd);
    ::unlinkat(fd_, temporary.c_str(), 0);
    Fail(err);
  };
  // Held until the rename, so a clean-up of stale temporary files can tell a
  // writer at work from one that died.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) failWith(errno);
  if (groupShared_) {
    if (::fchown(fd, static_cast<uid_t>(-1), group_) != 0) failWith(errno);
    if (::fchmod(fd, 0660) != 0) failWith(errno);
  } else if (::fchmod(fd, 0666 & ~CurrentUmask()) != 0) {
    failWith(errno);
  }
  if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) failWith(errno);

  VersionName version{slotId, highest + 1, keptAt};
  for (int attempt = 0;; ++attempt) {
    if (RenameNoReplace(fd_, temporary, FormatVersionName(version))) break;
    if (errno != EEXIST || attempt >= kNameAttempts) failWith(errno);
    ++version.number;
  }
  ::close(fd);
  ::fsync(fd_);
  return version;
}

void RemoveLeftoverVersionFiles() {
  try {
    if (!HistoryFolder::Open(false)) return;
  } catch (const FatalError&) {
    return;
  }
  RemoveLeftoverTemporaries(kHistoryFolder, kTemporaryPrefix);
}

void HistoryFolder::Remove(const VersionName& version) {
  if (::unlinkat(fd_, FormatVersionName(version).c_str(), 0) != 0 && errno != ENOENT) Fail(errno);
}

}  // namespace wallnote
