#pragma once

#include <string>
#include <vector>

namespace wallnote {

struct Door;

// Saves one text as the message of all 36 slots, authored by the caller (the
// sysop). Logs "***** EDITED: MESSAGES GLOBALLY" once, offers the colouring
// choice with Randomize, then shows "Saving Messages... " and writes the
// slots in slot order, each file replaced atomically, and shows "Saved!".
// With Randomize every slot gets a filter drawn at random, coloured from the
// lines as typed. A failed write is fatal; slots written before it keep the
// new text.
void GlobalSave(Door& door, const std::vector<std::string>& lines);

}  // namespace wallnote
