#pragma once

#include <chrono>
#include <string>

#include "platform/failures.h"
#include "platform/unique_fd.h"

namespace wallnote {

// How long a node waits for a lock another node holds. Holders only ever
// write (never wait for a key), which takes milliseconds, so a lock not had
// within this time means something is wrong with the folder.
inline constexpr std::chrono::milliseconds kFileLockWait{10000};

// Takes the flock operation (LOCK_SH or LOCK_EX) on fd, trying again after
// short sleeps until wait has passed. False, with errno set, when the lock
// was not had in time (EWOULDBLOCK) or flock failed.
bool LockWithin(int fd, int operation, std::chrono::milliseconds wait);

// An exclusive flock on a lock file, held from construction to destruction.
// The lock file is created when missing (owner-only, see FileAccess) and is
// never removed: removing it would let two nodes lock two different files.
// A lock not had within wait is the fatal path/file access error at
// location, the place of the write it guards.
class FileLock {
 public:
  FileLock(const std::string& name, ErrorLocation location, std::chrono::milliseconds wait);

 private:
  // Closing the only descriptor releases the lock.
  UniqueFd fd_;
};

}  // namespace wallnote
