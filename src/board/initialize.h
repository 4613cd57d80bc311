#pragma once

#include <string>
#include <vector>

namespace wallnote {

struct Door;

// The lines every slot gets at initialization: the fields of the template
// file the configuration names (at most 10), or two built-in centred lines
// when that file does not exist.
std::vector<std::string> ReadMessageTemplate(const Door& door);

// Writes a fresh board: every slot open to anyone, all 36 messages with the
// template text, and a new activity log, with progress texts in the colour in
// force.
void CreateDataFiles(Door& door);

// The sysop's I command: asks for confirmation (default no), then
// CreateDataFiles.
void InitializeCommand(Door& door);

}  // namespace wallnote
