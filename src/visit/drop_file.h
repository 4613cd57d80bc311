#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "visit/caller.h"

namespace wallnote {

// The caller sources: every way a caller reaches the door fills the same
// Caller record, and the door runs the visit on that record alone. A drop
// file is read here, each format by its own file beside this one; a caller
// who arrives with no drop file gets a record from the door's own way in,
// with handOver saying where the line is.

// The drop-file formats the door reads.
enum class DropFileFormat { kDorinfo, kDoor32Sys, kDoorSys };

// The format of the drop file at path, first by its base name in any letter
// case (door32.sys, door.sys, dorinfo*.def), else by its first lines (as
// many as it has, up to 11): DOOR32.SYS when line 1 is 0, 1 or 2 alone and
// there are 11 lines, DOOR.SYS when line 1 is "COM", digits and ":",
// DORINFO otherwise.
DropFileFormat DetectDropFileFormat(std::string_view path, const std::vector<std::string>& lines);

// Reads the drop file at path into the Caller record, in the format it is
// in. A file that cannot be read, lacks a line the door reads or has one
// over 4 KiB among them is the fatal drop-file error.
Caller ReadDropFile(const std::string& path);

}  // namespace wallnote
