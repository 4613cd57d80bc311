#include "visit/board_lock.h"

#include "visit/door.h"
#include "visit/file_names.h"

namespace wallnote {

namespace {

// What is queued for either side goes out before the lock is taken: a caller
// whose line is full must never keep the lock from the other nodes.
const Door& Flushed(const Door& door, BoardLock::Output output) {
  if (output == BoardLock::Output::kFlushFirst) door.terminal.Flush();
  return door;
}

}  // namespace

BoardLock::BoardLock(const Door& door, ErrorLocation location, Output output)
    : lock_(kLockFile, location, Flushed(door, output).boardLockWait) {}

}  // namespace wallnote
