#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "visit/caller.h"

namespace wallnote {

// The display form of a BBS name given in upper case: "THE LAKESIDE BBS"
// gives "The Lakeside BBS".
std::string TitleCase(std::string_view text);

// The port named by drop-file line 4: "COM1" gives 1, "COM10" 10, "3" 3; a
// line starting with anything but "C" reads as the number at its start.
int ParsePortLine(std::string_view line);

// The time left that drop-file line 12 gives, in minutes: a whole number from
// 1 to 32766; 0 (no limit) for anything else, a city included.
int ParseTimeLeftLine(std::string_view line);

// Fills the Caller record from the first 11 lines of a drop file and the
// optional twelfth (isSysop is left for the configuration to decide). A port,
// speed or level too large for its field is fatal.
Caller ParseDropFile(const std::vector<std::string>& lines);

// Reads the first 12 lines of the drop file at path; fewer than 11 lines, or
// a file that cannot be read, is fatal.
Caller ReadDropFile(const std::string& path);

}  // namespace wallnote
