#pragma once

#include <string>
#include <vector>

namespace wallnote {

struct Door;

// Saves one text as the message of all 36 slots, authored by the caller (the
// sysop). Offers the colouring choice with Randomize, then shows "Saving
// Messages... ", writes the slots in slot order, each file replaced
// atomically, logs "***** EDITED: MESSAGES GLOBALLY" once and shows "Saved!".
// With Randomize every slot gets a filter drawn at random, coloured from the
// lines as typed. A hang-up or a limit at the colour choice still writes
// every slot, uncoloured, and logs. A failed write is fatal; slots written
// before it keep the new text.
void GlobalSave(Door& door, const std::vector<std::string>& lines);

}  // namespace wallnote
