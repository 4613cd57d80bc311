/*
 * Stops a shell command by throwing: both checks end in Refuse, while a stat that fails goes out
 * through ThrowErrno instead. RequireBoard therefore has to run before RequireBoardOwner if a
 * missing board is to get the plain refusal.
 */
#include "shell/shell_failure.h"

#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include "platform/failures.h"
#include "platform/files.h"
#include "platform/passwd_file.h"
#include "shell/shell_command.h"
#include "visit/file_names.h"

namespace wallnote {

void Refuse(const std::string& message) {
  throw CommandFailure{kShellWrongArgument, "wallnote: " + message};
}

void RequireBoard() {
  if (!PathExists(kAssignmentFile)) {
    Refuse(std::string("no board here: this folder holds no ") + kAssignmentFile);
  }
}

uid_t BoardOwner() {
  struct stat info {};
  if (::stat(kAssignmentFile, &info) != 0) ThrowErrno(ErrorLocation::kAssignmentRead);
  return info.st_uid;
}

void RequireBoardOwner() {
  const uid_t boardOwner = BoardOwner();
  // New files take the effective uid, so that is the one compared.
  if (boardOwner == ::geteuid()) return;
  std::string owner = "uid " + std::to_string(boardOwner);
  // Without a name the number stands, as in "uid 1001".
  if (const std::optional<std::string> name = UserName(boardOwner)) owner = *name;
  Refuse(std::string(kAssignmentFile) + " belongs to " + owner +
         ": run this as that user, so the nodes can still write what it writes");
}

}  // namespace wallnote
