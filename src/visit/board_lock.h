#pragma once

#include "platform/failures.h"
#include "platform/file_lock.h"

namespace wallnote {

struct Door;

// The board lock, held for the lifetime of the object: an exclusive flock on
// wallnote.lck in the board folder. Every read-modify-write of board state (a
// message save, a global edit, an initialization or board creation, an
// assignment save, a log reset) runs under it, and only that: it is never
// held while a key is awaited, so a node waits only for another node's
// write. A lock not had within door.boardLockWait is the fatal path/file
// access error at location, the place of the write. What is queued for the
// caller and the local screen is written out first, unless the lock is taken
// for a visit that is ending (the caller has gone, or a limit was reached):
// then nothing more is sent from here.
class BoardLock {
 public:
  enum class Output { kFlushFirst, kLeaveQueued };
  BoardLock(const Door& door, ErrorLocation location, Output output = Output::kFlushFirst);

 private:
  FileLock lock_;
};

}  // namespace wallnote
