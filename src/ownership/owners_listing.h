#pragma once

namespace wallnote {

struct Door;

// The S command, open to every caller: shows "Show Message Owners", clears the
// screen and lists every slot with who may edit it, pausing once with the MORE
// prompt after 18 slots (S there ends the list). Only the sysop sees the
// passwords and levels; other callers see ten dots and a bare "SECURITY LEVEL".
// An empty entry, or one with an unknown kind letter, is listed as ANYONE,
// since that is the right it gives. Reads only the table in memory.
void ShowOwners(Door& door);

}  // namespace wallnote
