#pragma once

namespace wallnote {

struct Door;

// The H command, open to every caller. Shows "Help", then wallnote.hlp as
// stored (no pipe codes rendered), 22 lines a page with an empty line before
// each MORE prompt, and waits for any key after "Press any key to
// continue...". Without the file it says so in yellow and returns at once.
// A failure to read the file is fatal.
void ShowHelp(Door& door);

}  // namespace wallnote
