#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "visit/caller.h"

namespace wallnote {

// The lines of DORINFOn.DEF the door needs (the twelfth, the time left, is
// optional).
inline constexpr std::size_t kDorinfoLines = 11;

// The port named by DORINFO line 4: "COM1" gives 1, "COM10" 10, "3" 3; a
// line starting with anything but "C" reads as the number at its start.
int ParsePortLine(std::string_view line);

// Fills the Caller record from the first 11 lines of DORINFOn.DEF and the
// optional twelfth (isSysop is left for the configuration to decide). A port,
// speed or level too large for its field is fatal.
Caller ParseDorinfo(const std::vector<std::string>& lines);

}  // namespace wallnote
