#pragma once

namespace wallnote {

struct Door;

// The farewell line, the EXITED log line, and the caller's line closed and
// handed back to the BBS.
void LeaveDoor(Door& door);

}  // namespace wallnote
