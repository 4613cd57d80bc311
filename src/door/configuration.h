#pragma once

#include <string>
#include <vector>

#include "door/caller.h"

namespace wallnote {

inline constexpr const char* kConfigFile = "wallnote.cfg";

// The configuration from the four lines of wallnote.cfg. A negative line
// count acts as 0.
Configuration ParseConfiguration(const std::vector<std::string>& lines);

// Reads wallnote.cfg; fewer than four lines is fatal.
Configuration ReadConfiguration();

}  // namespace wallnote
