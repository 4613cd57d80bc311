#pragma once

#include <string>

namespace wallnote {

struct Door;

// The ids of the slots assigned to this caller by name, in slot order.
std::string OwnedSlots(const Door& door);

// Prepares the board (creating it when wallnote.asn is missing), loads the
// assignment and filter tables, logs the caller's entry, shows the title and
// welcome screens and says what the caller controls.
void RunLogon(Door& door);

}  // namespace wallnote
