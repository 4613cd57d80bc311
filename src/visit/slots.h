#pragma once

#include <string>
#include <string_view>

namespace wallnote {

// The 36 slot ids in slot order; a slot's number is its 1-based position.
inline constexpr std::string_view kSlotIds = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
inline constexpr int kSlotCount = 36;

// The 1-based position of id in the slot ids, or 0 when it is not a slot id.
// Callers pass an upper-cased character.
int SlotNumber(char id);
// The id of slot number 1 to 36.
char SlotId(int number);
// "wallnote.an" followed by the id: wallnote.an0 to wallnote.anZ.
std::string MessageFileName(char id);

}  // namespace wallnote
