#include "visit/board_lock.h"

#include "visit/door.h"
#include "visit/file_names.h"

namespace wallnote {

namespace {

// What is queued for either side goes out before the lock is taken: a caller
// whose line is full must never keep the lock from the other nodes.
const Door& Flushed(const Door& door) {
  door.terminal.Flush();
  return door;
}

}  // namespace

BoardLock::BoardLock(const Door& door, ErrorLocation location)
    : lock_(kLockFile, location, Flushed(door).boardLockWait) {}

}  // namespace wallnote
