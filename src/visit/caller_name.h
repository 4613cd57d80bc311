#pragma once

#include <string>
#include <string_view>

namespace wallnote {

// A caller's name as the door compares it: upper case, blanks at either end
// dropped and every run of blanks inside made one, so "mary  jane" and
// "MARY JANE" are one caller. User rights, the ban list and the sysop's
// commands that name a caller all compare this way.
std::string FoldedCallerName(std::string_view name);

// True when both names fold to the same, non-empty name.
bool SameCallerName(std::string_view a, std::string_view b);

// The name as a caller source keeps it: bytes below 32 and DEL dropped, so a
// name can never drive a terminal it is shown on.
std::string CleanCallerName(std::string_view name);

}  // namespace wallnote
