#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "visit/caller.h"

namespace wallnote {

// The lines of DOOR.SYS the door reads, of its 52 (or a BBS's shorter form):
// port, speed, node, the user's full name (line 10), level (15), minutes left
// (19) and graphics (20). Line 14 holds the caller's BBS password in clear;
// the door reads past it and keeps nothing of it.
inline constexpr std::size_t kDoorSysLines = 20;

// True when a line is a DOOR.SYS port line: "COM", digits and ":".
bool IsDoorSysPortLine(std::string_view line);

// Fills the Caller record from the first 20 lines of DOOR.SYS (isSysop is
// left for the configuration to decide; the BBS's name is not in the file).
// Line 1 "COMn:" or "COMn" is port n, "COM0:" a local visit; line 2 the speed
// (parity and data bits left as found); the name from line 10 as DORINFO's
// two lines would give it; the level and the minutes left follow DORINFO's
// rules; "GR" is ANSI, "NG" and "7E" plain. A line 9 (the caller alarm)
// that is not Y or N means the lines are not where the door reads them, and
// is fatal, as is a number too large for its field.
Caller ParseDoorSys(const std::vector<std::string>& lines);

}  // namespace wallnote
