#pragma once

namespace wallnote {

struct Door;

// The sysop's L command. Shows "View Log", then wallnote.log as stored, 22
// lines a page with the MORE prompt between pages, waits for any key after
// "Press any key to continue...", and asks "Reset log? " (default no); Y
// starts a new log whose only line is the creation line. Without a log it
// says so in yellow, asks nothing and creates nothing. Any length of log is
// shown in constant memory; a failure to read or write it is fatal.
void ViewLog(Door& door);

}  // namespace wallnote
