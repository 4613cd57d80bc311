#include "web/page_place.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <deque>

#include "platform/atomic_file.h"
#include "platform/number_text.h"
#include "visit/file_names.h"
#include "web/board_page.h"

namespace wallnote {
namespace {

// As the kernel allows when it resolves a path itself.
constexpr int kMostLinks = 40;

[[noreturn]] void Fail() { ThrowErrno(ErrorLocation::kBoardPage); }

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The parts of a path, in order; empty parts and "." are left out.
std::deque<std::string> Parts(std::string_view path) {
  std::deque<std::string> parts;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    if (!part.empty() && part != ".") parts.emplace_back(part);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return parts;
}

// The folder the board lives in (the current directory) and its history/,
// which the page must keep out of.
struct BoardFolders {
  struct stat board {};
  std::optional<struct stat> history;
};

BoardFolders FindBoardFolders() {
  BoardFolders folders;
  if (::stat(".", &folders.board) != 0) Fail();
  struct stat history {};
  if (::fstatat(AT_FDCWD, "history", &history, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISDIR(history.st_mode)) {
    folders.history = history;
  }
  return folders;
}

// The owner rule every part of the path obeys: root's or the door's user's.
bool TrustedOwner(const struct stat& part) {
  return part.st_uid == 0 || part.st_uid == ::geteuid();
}

// Why a folder on the way may not hold the page, or "".
std::string FolderProblem(const struct stat& folder, const BoardFolders& board,
                          const std::string& shown) {
  if (!TrustedOwner(folder)) return shown + " belongs to another user";
  if ((folder.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (folder.st_mode & S_ISVTX) == 0) {
    return shown + " may be changed by other users";
  }
  if (board.history && SameFile(folder, *board.history)) return "history/ is the board's own";
  return "";
}

// Why the page may not take this name in the folder, or "".
std::string NameProblem(const struct stat& folder, const BoardFolders& board,
                        const std::string& name) {
  if (name == "..") return "the path names a folder";
  if (!SameFile(folder, board.board)) return "";
  // Names that differ in case only are kept out too: the sysop may copy the
  // board to a file system that does not tell them apart.
  const std::string upper = UpperCase(name);
  if (upper.starts_with(UpperCase(kFilePrefix))) return name + " is one of the board's files";
  for (const char* display : kDisplayFiles) {
    const std::string base = UpperCase(display);
    if (upper == base + ".ANS" || upper == base + ".ASC") {
      return name + " is one of the board's display files";
    }
  }
  return "";
}

// The head of what is at name in folder when it is a page the door wrote;
// a refusal otherwise.
std::variant<std::string, PageRefusal> ExistingPageHead(int folder, const std::string& name) {
  UniqueFd file(
      ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!file.valid()) Fail();
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) Fail();
  if (!S_ISREG(info.st_mode)) return PageRefusal{name + " is not a regular file"};
  std::string head(kPageHeadSize, '\0');
  std::size_t filled = 0;
  while (filled < head.size()) {
    const ssize_t n = ::read(file.get(), head.data() + filled, head.size() - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail();
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  head.resize(filled);
  if (head.find(kPageGeneratorMark) == std::string::npos) {
    return PageRefusal{name + " is not a page this door wrote"};
  }
  return head;
}

std::string CurrentFolder() {
  std::string buffer(PATH_MAX, '\0');
  if (::getcwd(buffer.data(), buffer.size()) == nullptr) Fail();
  buffer.resize(std::char_traits<char>::length(buffer.c_str()));
  return buffer;
}

}  // namespace

std::variant<PagePlace, PageRefusal> FindPagePlace(const std::string& path) {
  const BoardFolders board = FindBoardFolders();
  const PageRefusal namesAFolder{"the path names a folder"};
  if (path.empty() || path.back() == '/') return namesAFolder;
  // A relative path starts at the board folder's own path, so the folders
  // above the board are checked as every other part is.
  std::deque<std::string> parts = Parts(path.front() == '/' ? path : CurrentFolder() + "/" + path);
  UniqueFd folder;
  struct stat here {};
  // Moves on to a folder opened on the way; false when it may not hold the
  // page or anything on the way to it.
  std::string problem;
  const auto enter = [&](UniqueFd next, const std::string& shown) {
    if (!next.valid()) {
      // Changed into a link or something else since it was looked at.
      problem = shown + " is not a folder";
      return false;
    }
    if (::fstat(next.get(), &here) != 0) Fail();
    problem = FolderProblem(here, board, shown);
    folder = std::move(next);
    return problem.empty();
  };
  const auto enterRoot = [&] {
    return enter(UniqueFd(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC)), "/");
  };
  if (!enterRoot()) return PageRefusal{problem};
  int links = 0;
  while (!parts.empty()) {
    const std::string part = parts.front();
    parts.pop_front();
    struct stat entry {};
    const bool exists = ::fstatat(folder.get(), part.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT) Fail();
    if (exists && S_ISLNK(entry.st_mode)) {
      // A link is a part like any other: whoever may change it decides where
      // the page goes.
      if (!TrustedOwner(entry)) return PageRefusal{part + " is a link of another user"};
      if (++links > kMostLinks) return PageRefusal{"the path has too many links"};
      std::string target(PATH_MAX, '\0');
      const ssize_t n = ::readlinkat(folder.get(), part.c_str(), target.data(), target.size());
      if (n < 0) Fail();
      target.resize(static_cast<std::size_t>(n));
      const std::deque<std::string> more = Parts(target);
      if (more.empty() && parts.empty()) return namesAFolder;
      parts.insert(parts.begin(), more.begin(), more.end());
      if (target.starts_with('/') && !enterRoot()) return PageRefusal{problem};
      continue;
    }
    if (parts.empty()) {
      std::string nameProblem = NameProblem(here, board, part);
      if (!nameProblem.empty()) return PageRefusal{std::move(nameProblem)};
      std::optional<std::string> head;
      if (exists) {
        std::variant<std::string, PageRefusal> page = ExistingPageHead(folder.get(), part);
        if (auto* refusal = std::get_if<PageRefusal>(&page)) return std::move(*refusal);
        head = std::move(std::get<std::string>(page));
      }
      return PagePlace(std::move(folder), part, std::move(head));
    }
    if (!exists) {
      // A folder that is not there is a path that cannot be written, as
      // with any other file.
      errno = ENOENT;
      Fail();
    }
    const int next =
        ::openat(folder.get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (!enter(UniqueFd(next), part)) return PageRefusal{problem};
  }
  return namesAFolder;
}

void WritePageAt(const PagePlace& place, std::string_view page) {
  std::string temporary;
  UniqueFd file;
  for (;;) {
    temporary = TemporaryNameFor(place.name(), ErrorLocation::kBoardPage);
    // A web server reads the page: it gets what the umask gives.
    file.Reset(::openat(place.folder(), temporary.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (file.valid()) break;
    if (errno == EINTR || errno == EEXIST) continue;
    Fail();
  }
  const bool written =
      WriteAll(file.get(), page) && ::fsync(file.get()) == 0 &&
      ::renameat(place.folder(), temporary.c_str(), place.folder(), place.name().c_str()) == 0;
  if (!written) {
    const int err = errno;
    ::unlinkat(place.folder(), temporary.c_str(), 0);
    errno = err;
    Fail();
  }
  // Some file systems cannot sync a folder (EINVAL); the rename stands there
  // as well as it can.
  if (::fsync(place.folder()) != 0 && errno != EINVAL) Fail();
}

}  // namespace wallnote
