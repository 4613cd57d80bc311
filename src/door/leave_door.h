#pragma once

#include "platform/failures.h"

namespace wallnote {

struct Door;

// The farewell line, the EXITED log line, and the caller's line closed and
// handed back to the BBS. The farewell is the door's last words: a line that
// takes nothing for kFarewellBound does not get it, and nothing throws.
void LeaveDoor(Door& door);

// A visit that reached a limit: "Inactive too long." or "Your time is up." in
// light red, the TIMED OUT or TIME UP log line, then LeaveDoor.
void LeaveDoorAtLimit(Door& door, Limit limit);

}  // namespace wallnote
