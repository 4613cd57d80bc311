#pragma once

namespace wallnote {

class Terminal;
struct Door;

// Shows the slot's message file from its first line, every line through the
// pipe-colour renderer. A missing or unreadable file is fatal.
void ShowMessage(Terminal& terminal, char id);

// The R command: one message, all 36 with a pause after each (S stops), or all
// 36 without pausing.
void ReadMessages(Door& door);

}  // namespace wallnote
