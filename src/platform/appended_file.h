#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/failures.h"
#include "platform/file_lock.h"

namespace wallnote {

// Appends line and CR LF with one write() in append mode, so lines from several
// nodes never interleave, creating the file when it is missing. The writer
// holds an exclusive flock on the file while it checks that its descriptor is
// still the file of that name, takes its size and writes, so a line is never
// written into a file that a ReplaceAppendedFile has just replaced, and a
// write cut short (a full disk) is cut off again: a line is whole or absent. The file is never
// reached through a link and must be a regular file. A lock not had within lockWait is the fatal
// path/file access error at location, as is every other failure.
void AppendLine(const std::string& name, std::string_view line, ErrorLocation location,
                std::chrono::milliseconds lockWait = kFileLockWait);

// Appends line and CR LF as AppendLine does, for the way out of a visit that
// has already ended: never fails (false when the line could not be written
// whole) and never spends much more than timeoutMs, however the file behaves.
bool TryAppendLine(const std::string& name, std::string_view line, int timeoutMs) noexcept;

// Which file a name held at one moment, and how long it was then.
struct FileMark {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
};

// The mark of the file of that name now; nothing when there is none.
std::optional<FileMark> MarkFile(const std::string& name);

// Replaces an appended file (the log) with head followed by every byte
// appended to it after keepAfter was taken (nothing of the old file without a
// mark; all of it when the file is no longer the one marked). It holds an
// exclusive flock on the old file from reading the late lines until the new
// file has been renamed into place, so a line that another node appends is
// either in the old file and copied, or written to the new one. Failures are
// fatal at location.
void ReplaceAppendedFile(const std::string& name, std::string_view head,
                         std::optional<FileMark> keepAfter, ErrorLocation location,
                         std::chrono::milliseconds lockWait = kFileLockWait);

}  // namespace wallnote
