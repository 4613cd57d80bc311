#include "history/history_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "history/slot_index.h"
#include "platform/atomic_file.h"
#include "platform/failures.h"
#include "platform/file_modes.h"
#include "platform/files.h"
#include "platform/unique_fd.h"
#include "visit/slots.h"

namespace wallnote {
namespace {

constexpr ErrorLocation kHere = ErrorLocation::kHistory;
constexpr int kNameAttempts = 100;
// Temporary files of versions and indexes are made in the board folder and
// renamed into history/: wallnote.version.<pid>.<16 hex digits>.tmp and
// wallnote.index.<...>.tmp follow the pattern of the board's own temporary
// files, so the logon clean-up removes those of killed writers without
// looking into history/.
constexpr std::string_view kVersionTemporary = "wallnote.version";
constexpr std::string_view kIndexTemporary = "wallnote.index";
// Where older releases made them: history/.version.<pid>.<hex>.tmp.
constexpr std::string_view kOldTemporaryPrefix = ".version";

[[noreturn]] void Fail(int err) { throw FatalError(ErrorCodeFromErrno(err), kHere); }
// A symlink, a FIFO or another user's folder where a file or folder of the
// door's own belongs.
[[noreturn]] void Refuse() { throw FatalError(error_code::kPathFileAccess, kHere); }

// Renames without ever replacing: false with errno EEXIST when the name is
// taken. Falls back to a hard link where the file system has no such rename.
bool RenameNoReplace(int fromDir, const std::string& from, int toDir, const std::string& to) {
  if (::renameat2(fromDir, from.c_str(), toDir, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (::linkat(fromDir, from.c_str(), toDir, to.c_str(), 0) != 0) return false;
  ::unlinkat(fromDir, from.c_str(), 0);
  return true;
}

// True when a folder entry is a regular file; a file system that does not
// say in the entry is asked without following a link.
bool IsRegularEntry(int folder, const dirent& entry) {
  if (entry.d_type == DT_REG) return true;
  if (entry.d_type != DT_UNKNOWN) return false;
  struct stat info {};
  return ::fstatat(folder, entry.d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode);
}

// Cuts text after its last LF: a last line without one is a line a save is
// still writing.
void KeepWholeLines(std::string& text) {
  const std::size_t lf = text.rfind('\n');
  text.resize(lf == std::string::npos ? 0 : lf + 1);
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
  UniqueFd fd(::open(kHistoryFolder, flags));
  if (!fd.valid() && errno == ENOENT) {
    if (!create) return std::nullopt;
    const mode_t mode = groupShared ? (S_ISGID | 0770) : 0700;
    if (::mkdir(kHistoryFolder, mode) != 0 && errno != EEXIST) Fail(errno);
    fd.Reset(::open(kHistoryFolder, flags));
    if (!fd.valid()) Fail(errno);
    // mkdir's mode passes through the umask; the folder's modes are set here,
    // on the folder just opened, and only when this user made it.
    struct stat made {};
    if (::fstat(fd.get(), &made) == 0 && made.st_uid == ::geteuid()) {
      if (groupShared) (void)::fchown(fd.get(), static_cast<uid_t>(-1), board.st_gid);
      (void)::fchmod(fd.get(), mode);
    }
  }
  if (!fd.valid() && (errno == ELOOP || errno == ENOTDIR)) Refuse();
  if (!fd.valid()) Fail(errno);
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) Fail(errno);
  // Another user's folder could hold links or files of theirs; a group's
  // folder is trusted only where the board folder itself is shared by group.
  // A reader trusts the board owner's folder as well as its own.
  const bool ours = info.st_uid == ::geteuid() || info.st_uid == trustedOwner;
  const bool groups = groupShared && info.st_gid == board.st_gid && (info.st_mode & 0070) == 0070 &&
                      (info.st_mode & 0007) == 0;
  if (!S_ISDIR(info.st_mode) || !(ours || groups)) Refuse();
  return HistoryFolder(std::move(fd));
}

std::vector<VersionName> HistoryFolder::Versions() const {
  UniqueFd copy(::openat(fd_.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!copy.valid()) Fail(errno);
  DIR* dir = ::fdopendir(copy.get());
  if (dir == nullptr) Fail(errno);
  // The folder stream owns the descriptor from here, and closedir closes it.
  copy.Release();
  std::vector<VersionName> versions;
  errno = 0;
  while (const dirent* entry = ::readdir(dir)) {
    std::optional<VersionName> v = ParseVersionName(entry->d_name);
    if (v && IsRegularEntry(::dirfd(dir), *entry)) versions.push_back(*v);
    // Only readdir's own failure counts below, not the look at an entry.
    errno = 0;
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
  const UniqueFd fd(
      ::openat(fd_.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid() && errno == ELOOP) Refuse();
  if (!fd.valid()) Fail(errno);
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) Refuse();
  // No message file comes near this; a larger version was put there by
  // hand, and reading it would hold the board lock and the memory it takes.
  if (TooLargeToRead(info.st_size)) Refuse();
  return ReadToEnd(fd.get(), kHere);
}

std::optional<std::int64_t> HistoryFolder::SizeOf(const VersionName& version) const {
  struct stat info {};
  if (::fstatat(fd_.get(), FormatVersionName(version).c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISREG(info.st_mode)) {
    return std::nullopt;
  }
  return static_cast<std::int64_t>(info.st_size);
}

bool HistoryFolder::HoldsCopy(const std::vector<VersionName>& versions,
                              std::string_view bytes) const {
  // The newest first: what a message file holds is most often its latest
  // version. Sizes before contents: a stat costs less than a read.
  for (auto v = versions.rbegin(); v != versions.rend(); ++v) {
    const std::optional<std::int64_t> size = SizeOf(*v);
    if (!size || static_cast<std::size_t>(*size) != bytes.size()) continue;
    try {
      if (Read(*v) == bytes) return true;
    } catch (const FatalError&) {
      // A version that went between the stat and the read holds nothing.
    }
  }
  return false;
}

HistoryFolder::Pending::~Pending() {
  if (!file_.valid()) return;
  file_.Reset();
  ::unlink(name_.c_str());
}

void HistoryFolder::Pending::Placed() { file_.Reset(); }

HistoryFolder::Pending HistoryFolder::Prepare(std::string_view bytes) {
  return WriteTemporary(kVersionTemporary, bytes, true);
}

HistoryFolder::Pending HistoryFolder::WriteTemporary(std::string_view prefix,
                                                     std::string_view bytes, bool sync) {
  std::string temporary = TemporaryNameFor(prefix, kHere);
  UniqueFd file(
      ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!file.valid()) Fail(errno);
  const int fd = file.get();
  Pending pending(std::move(temporary), std::move(file));
  // Held until the rename, so a clean-up of stale temporary files can tell a
  // writer at work from one that died.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) Fail(errno);
  // The board folder's rule, as for the board's own files: it is written
  // there and only renamed into history/.
  SetCreationModes(fd, pending.name_, FileAccess::kShared, kHere);
  if (!WriteAll(fd, bytes) || (sync && ::fsync(fd) != 0)) Fail(errno);
  return pending;
}

VersionName HistoryFolder::Place(Pending& pending, VersionName version) {
  for (int attempt = 0;; ++attempt) {
    if (RenameNoReplace(AT_FDCWD, pending.name_, fd_.get(), FormatVersionName(version))) break;
    if (errno != EEXIST || attempt >= kNameAttempts) Fail(errno);
    ++version.number;
  }
  pending.Placed();
  return version;
}

std::optional<std::string> HistoryFolder::ReadIndex(char slotId) const {
  const UniqueFd fd(::openat(fd_.get(), SlotIndexFileName(slotId).c_str(),
                             O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid()) return std::nullopt;
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  try {
    return ReadToEnd(fd.get(), kHere);
  } catch (const FatalError&) {
    return std::nullopt;
  }
}

std::optional<std::string> HistoryFolder::ReadLastIndexLine(char slotId) const {
  // Lines are short: the end of the file holds the last one, and the whole
  // file is read only when a line is longer than that.
  constexpr off_t kEnd = 512;
  const UniqueFd fd(::openat(fd_.get(), SlotIndexFileName(slotId).c_str(),
                             O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid()) return std::nullopt;
  struct stat info {};
  std::string tail;
  off_t from = 0;
  if (::fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
    from = info.st_size > kEnd ? info.st_size - kEnd : 0;
    tail.resize(static_cast<std::size_t>(info.st_size - from));
    const ssize_t n = ::pread(fd.get(), tail.data(), tail.size(), from);
    tail.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  }
  KeepWholeLines(tail);
  if (from > 0 && tail.find('\n') == tail.rfind('\n')) {  // a line longer than that
    std::optional<std::string> whole = ReadIndex(slotId);
    if (!whole) return std::nullopt;
    tail = std::move(*whole);
    KeepWholeLines(tail);
  }
  if (tail.empty()) return std::nullopt;
  tail.pop_back();
  const std::size_t lf = tail.rfind('\n');
  return lf == std::string::npos ? tail : tail.substr(lf + 1);
}

std::optional<HistoryFolder::Index> HistoryFolder::OpenIndex(char slotId) const {
  const std::string name = SlotIndexFileName(slotId);
  constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  Index index{UniqueFd(::openat(fd_.get(), name.c_str(), O_RDWR | kFlags)), {}, true};
  if (!index.file.valid() && (errno == EACCES || errno == EROFS)) {
    // One the save cannot change in place is written whole instead.
    index.file.Reset(::openat(fd_.get(), name.c_str(), O_RDONLY | kFlags));
    index.writable = false;
  }
  struct stat info {};
  if (!index.file.valid() || ::fstat(index.file.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
      info.st_size > kMostVersionBytes) {
    return std::nullopt;
  }
  // One read of the size the file has: nothing else writes it while the
  // board lock is held.
  index.bytes.resize(static_cast<std::size_t>(info.st_size));
  std::size_t got = 0;
  while (got < index.bytes.size()) {
    const ssize_t n = ::pread(index.file.get(), index.bytes.data() + got, index.bytes.size() - got,
                              static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    got += static_cast<std::size_t>(n);
  }
  return index;
}

void HistoryFolder::AmendIndex(const Index& index, const IndexAmendment& amendment) {
  const int fd = index.file.get();
  // The new lines first: from then on the last line names another version
  // than the header, so a save killed before the header is written leaves
  // an index whose header the next save does not take.
  std::string_view rest = amendment.appended;
  off_t at = static_cast<off_t>(amendment.end);
  while (!rest.empty()) {
    const ssize_t n = ::pwrite(fd, rest.data(), rest.size(), at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) Fail(n < 0 ? errno : ENOSPC);
    rest.remove_prefix(static_cast<std::size_t>(n));
    at += n;
  }
  for (const std::size_t gone : amendment.gone) {
    if (::pwrite(fd, &kGoneMark, 1, static_cast<off_t>(gone)) != 1) Fail(errno);
  }
  // Last: a header that names the newest version counts every change before
  // it.
  if (::pwrite(fd, amendment.header.data(), amendment.header.size(), 0) !=
      static_cast<ssize_t>(amendment.header.size())) {
    Fail(errno);
  }
}

void HistoryFolder::WriteIndex(char slotId, std::string_view bytes) {
  // A cache of what the version files say, rebuilt from them whenever it
  // does not match them: it needs no sync of its own.
  Pending pending = WriteTemporary(kIndexTemporary, bytes, false);
  if (::renameat(AT_FDCWD, pending.name_.c_str(), fd_.get(), SlotIndexFileName(slotId).c_str()) !=
      0) {
    Fail(errno);
  }
  pending.Placed();
}

void HistoryFolder::Sync() { ::fsync(fd_.get()); }

void RemoveLeftoverVersionFiles(const HistoryFolder& /*folder*/) {
  RemoveLeftoverTemporaries(kHistoryFolder, kOldTemporaryPrefix);
}

void HistoryFolder::Remove(const VersionName& version) {
  if (::unlinkat(fd_.get(), FormatVersionName(version).c_str(), 0) != 0 && errno != ENOENT)
    Fail(errno);
}

}  // namespace wallnote
