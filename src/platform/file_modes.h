#pragma once

#include <string>

#include "platform/failures.h"
#include "platform/unique_fd.h"

namespace wallnote {

// Who may read a file the door creates. Owner-only files are readable and
// writable by the door's user alone; shared files get what the umask gives.
// In a folder with the set-group-ID bit (the sign of a folder that several
// users of one group share, as the nodes of a BBS often are) every new file
// gets read and write for the owner and the folder's group and nothing for
// others, whichever kind it is.
enum class FileAccess { kShared, kOwnerOnly };

// The folder a bare or relative file name lives in: "." for a bare name.
std::string FolderOf(const std::string& name);

// Gives a file the door has just created its modes and, in a set-group-ID
// folder, the folder's group, through its descriptor, so neither the umask
// nor a swapped name can change what it gets. A failure is fatal at
// location.
void SetCreationModes(int fd, const std::string& name, FileAccess access, ErrorLocation location);

// Opens one of the board's data files (message files, the assignment file,
// the log, the error file, the lock) with flags, never following a symbolic
// link and never waiting: a link, a FIFO, a device or anything else that is
// not a regular file is refused at once as a path/file access error. With
// O_CREAT in flags a missing file is created with the modes of access.
// Returns the descriptor, or none (-1) with errno set when the file does not
// exist and O_CREAT was not asked; every other failure is fatal at location.
UniqueFd OpenDataFile(const std::string& name, int flags, FileAccess access,
                      ErrorLocation location);

}  // namespace wallnote
