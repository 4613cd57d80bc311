#pragma once

#include <string>
#include <vector>

#include "visit/caller.h"

namespace wallnote {

// The lines of DOOR32.SYS the door reads: comm type, handle, speed, BBS
// software, user record, real name, alias, level, minutes left, emulation,
// node.
inline constexpr std::size_t kDoor32SysLines = 11;

// Fills the Caller record from the 11 lines of DOOR32.SYS (isSysop is left
// for the configuration to decide; the BBS's name is not in the file). The
// name is the alias (line 7), or the real name (line 6) when no alias is
// given; the level and the minutes left follow DORINFO's rules; emulation 0
// or "ASCII" is plain, 1 and above or "ANSI" is ANSI. Comm type 0 puts the
// caller on standard input and output, 1 and 2 hand over the serial line or
// the socket of line 2. Any other comm type, or a number too large for its
// field, is fatal.
Caller ParseDoor32Sys(const std::vector<std::string>& lines);

}  // namespace wallnote
