#include "visit/bbs_table_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/files.h"
#include "platform/unique_fd.h"
#include "visit/file_names.h"
#include "visit/sysop_text.h"

namespace wallnote {
namespace {

BbsTableError Wrong(const std::string& what) {
  return BbsTableError{std::string(kBbsTableFile) + " " + what};
}

// What is wrong with who owns the table and who may write it; nothing when
// only its owner, the board's, may.
std::optional<BbsTableError> OwnerFault(const struct stat& table) {
  struct stat board {};
  if (::lstat(kAssignmentFile, &board) != 0 && ::stat(".", &board) != 0) {
    return Wrong("cannot be checked: the board folder cannot be read");
  }
  if (table.st_uid != board.st_uid) {
    return Wrong("belongs to another user than the board's own " + std::string(kAssignmentFile));
  }
  if ((table.st_mode & S_IWOTH) != 0) return Wrong("may be written by every user");
  if ((table.st_mode & S_IWGRP) != 0) {
    // A set-group-ID board folder is shared by its group on purpose: there the
    // group may keep the table too.
    struct stat folder {};
    if (::stat(".", &folder) != 0 || (folder.st_mode & S_ISGID) == 0) {
      return Wrong("may be written by its group outside a set-group-ID board folder");
    }
  }
  return std::nullopt;
}

}  // namespace

std::variant<BbsTable, BbsTableError> ReadBbsTableFile(double sysopLevel) {
  UniqueFd fd;
  do {
    fd.Reset(::open(kBbsTableFile, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  } while (!fd.valid() && errno == EINTR);
  if (!fd.valid()) {
    if (errno == ENOENT) return Wrong("is not in the board folder");
    if (errno == ELOOP) return Wrong("is a link");
    return Wrong("cannot be opened");
  }
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return Wrong("is not a regular file");
  }
  if (auto fault = OwnerFault(status)) return *fault;
  std::string bytes;
  try {
    bytes = ReadToEnd(fd.get(), ErrorLocation::kInternal);
  } catch (const FatalError&) {
    return Wrong("cannot be read");
  }
  auto table = ParseBbsTable(SysopTextToCp437(bytes), sysopLevel);
  if (auto* error = std::get_if<BbsTableError>(&table)) return Wrong(error->message);
  return table;
}

}  // namespace wallnote
