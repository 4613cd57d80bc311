#pragma once

#include <string>
#include <string_view>

#include "platform/failures.h"
#include "platform/file_modes.h"
#include "platform/unique_fd.h"

namespace wallnote {

// A new version of a data file, written beside it and put in its place whole.
// The bytes go to a temporary file named after the data file, the process id
// and a random part (name.<pid>.<16 hex digits>.tmp), created exclusively and
// never through a link, so no name placed there beforehand can be turned
// against the door. The writer holds an exclusive flock on the temporary file
// until it is renamed, which is how the logon clean-up tells a file being
// written from one left by a killed process. Commit flushes the file, renames
// it over the old one and flushes the folder, so a crash or a power cut
// leaves the old file or the new one, never half of one. Destroyed without
// Commit, it removes the temporary file. Every failure is fatal at location.
class AtomicFile {
 public:
  AtomicFile(std::string name, ErrorLocation location, FileAccess access = FileAccess::kShared);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  void Write(std::string_view data);
  // Flushes what is written to the disk now, so that Commit, later, only
  // renames: a writer can do the slow part before it takes a lock.
  void Sync();
  void Commit();

 private:
  // Closes and removes the temporary file, unless it is committed.
  void Discard() noexcept;
  [[noreturn]] void Fail(int err);

  std::string name_;
  std::string temporary_;
  ErrorLocation location_;
  UniqueFd fd_;
  bool synced_ = false;
};

// Writes all of data, retrying after signals and short writes; false with errno
// set on failure.
bool WriteAll(int fd, std::string_view data);

// prefix.<pid>.<16 hex digits from the kernel's random source>.tmp: a name for
// a temporary file that no other process can guess ahead of time, and that
// RemoveLeftoverTemporaries recognises.
std::string TemporaryNameFor(std::string_view prefix, ErrorLocation location);

// Replaces the file with content through an AtomicFile.
void WriteFileAtomically(const std::string& name, std::string_view content, ErrorLocation location,
                         FileAccess access = FileAccess::kShared);

// True for the name of a temporary file this writer (or an older one, which
// used name.<pid>.tmp) makes for a data file whose name starts with prefix.
bool IsTemporaryName(std::string_view entry, std::string_view prefix);

// Removes the temporary files that killed writers left in folder (those of
// data files whose names start with prefix). One is removed only when it is
// older than a minute and its flock can be had without waiting: a file
// another node is writing is never touched, whatever its process id says.
// Never fails: a file that cannot be checked or removed stays.
void RemoveLeftoverTemporaries(const std::string& folder, std::string_view prefix);

}  // namespace wallnote
