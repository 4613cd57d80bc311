#pragma once

namespace wallnote {

struct Door;

// The E command. Asks for a slot (Enter ends the command; the sysop may also
// answer "!" for a global edit), applies the slot's edit right (the sysop
// passes every one; a refusal shows its text in light red and ends the
// command), then collects up to maxLines lines of up to 78 characters, an
// empty line ending early; lines pasted ahead are kept up to maxLines. After
// "Save Your Message? " is answered yes it offers the colouring choice,
// replaces the slot's message file (the right read again under the board
// lock) and then logs "***** EDITED: MESSAGE " and the slot id. A hang-up or
// a limit at the colouring choice still saves the text uncoloured. Nothing
// is written or logged when no line was typed, the answer is no or the right
// is gone.
void EditMessage(Door& door);

}  // namespace wallnote
