#include "visit/board_lock.h"

#include "visit/door.h"
#include "visit/file_names.h"

namespace wallnote {

BoardLock::BoardLock(const Door& door, ErrorLocation location)
    : lock_(kLockFile, location, door.boardLockWait) {}

}  // namespace wallnote
