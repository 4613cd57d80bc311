#pragma once

#include <cstdint>
#include <string_view>

namespace wallnote {

// The seconds until a caller may save again when one caller's saves must be
// limitMinutes apart: 0 when they may save now. Only the caller's own edits
// count, on any slot and from any node, as the history's indexes list them
// (a sysop's restore or clearing of their text is not theirs); a board with
// no history, or a limit of 0, limits nothing. Never fails.
std::int64_t SecondsUntilNextSave(std::string_view callerName, int limitMinutes, std::int64_t now);

// The whole minutes a wait of that many seconds is, rounded up.
std::int64_t MinutesRoundedUp(std::int64_t seconds);

}  // namespace wallnote
