#pragma once

#include <string>
#include <vector>

#include "visit/configuration.h"

namespace wallnote {

// The configuration from the four lines of wallnote.cfg. A negative line
// count acts as 0.
Configuration ParseConfiguration(const std::vector<std::string>& lines);

// Reads wallnote.cfg; fewer than four lines is fatal.
Configuration ReadConfiguration();

}  // namespace wallnote
