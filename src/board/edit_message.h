#pragma once

namespace wallnote {

struct Door;

// The E command. Asks for a slot (Enter ends the command; the sysop may also
// answer "!" for a global edit), applies the slot's edit right (the sysop
// passes every one; a refusal shows its text in light red and ends the
// command), then collects up to maxLines lines of up to 78 characters, an
// empty line ending early. After "Save Your Message? " is answered yes it logs
// "***** EDITED: MESSAGE " and the slot id, offers the colouring choice and
// replaces the slot's message file. Nothing is written or logged when no line
// was typed or the answer is no.
void EditMessage(Door& door);

}  // namespace wallnote
