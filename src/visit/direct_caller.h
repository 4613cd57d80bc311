#pragma once

// The caller source of a caller who reached the door straight on a socket,
// with no BBS and so no drop file (wallnote --direct, which wallnote-direct
// runs): who they are comes from the sysop's settings, the same for every
// connection.

#include <optional>
#include <string>

#include "visit/caller.h"

namespace wallnote {

// The WALLNOTE_DIRECT_* settings, as the environment gives them.
struct DirectSettings {
  std::optional<std::string> name;     // WALLNOTE_DIRECT_NAME
  std::optional<std::string> level;    // WALLNOTE_DIRECT_LEVEL
  std::optional<std::string> minutes;  // WALLNOTE_DIRECT_MINUTES
  std::optional<std::string> bbsName;  // WALLNOTE_DIRECT_BBS, WALLNOTE_BBS_NAME's older name
};

// The caller on standard input and output: named by the setting (Guest when
// unset or empty; CR and LF dropped; split at its first blank into first and
// last name), at its security level (0 unless the setting is digits alone;
// one past a signed 32-bit number is the drop file's fatal overflow), with
// its minutes (no limit unless digits alone, 1 to 32766), ANSI colour, 38400
// bit/s, no parity and 8 data bits, on a BBS named "Wallnote". Throws
// FatalError at the drop file for a name part over kLongestDropFileLine
// bytes, as a drop file holding it would.
Caller DirectCaller(const DirectSettings& settings);

// The BBS name setting for a direct caller: WALLNOTE_BBS_NAME, or
// WALLNOTE_DIRECT_BBS when that is unset or empty.
std::optional<std::string> DirectBbsName(const std::optional<std::string>& bbsNameSetting,
                                         const DirectSettings& settings);

}  // namespace wallnote
