#pragma once

namespace wallnote {

struct Door;

// Shows the menu file, or the built-in menu when menu.asc or menu.ans is
// missing.
void ShowMainMenu(Door& door);

// The menu once, then the prompt: one key at a time, each command run to its
// end and the prompt shown again. Returns when the caller quits.
void RunMainMenu(Door& door);

}  // namespace wallnote
