#pragma once

#include <string>
#include <vector>

#include "visit/configuration.h"

namespace wallnote {

// The configuration from the lines of wallnote.cfg: four that must be there
// and optional later ones. Line 5 is the inactivity limit in minutes (0 for
// none; missing, empty, negative or not a number gives the default of 10). A
// negative line count acts as 0.
Configuration ParseConfiguration(const std::vector<std::string>& lines);

// Reads wallnote.cfg; fewer than four lines is fatal, the later lines are
// optional.
Configuration ReadConfiguration();

}  // namespace wallnote
