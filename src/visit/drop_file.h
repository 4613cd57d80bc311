#pragma once

#include <string>

#include "visit/caller.h"

namespace wallnote {

// The caller sources: every way a caller reaches the door fills the same
// Caller record, and the door runs the visit on that record alone. A drop
// file is read here, each format by its own file beside this one; a caller
// who arrives with no drop file gets a record from the door's own way in,
// with handOver saying where the line is.

// Reads the drop file at path into the Caller record; a file that cannot be
// read, or that lacks a line the door needs, is fatal (at the drop file).
Caller ReadDropFile(const std::string& path);

}  // namespace wallnote
