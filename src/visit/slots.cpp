/*
 * Turns slot ids into 1-based numbers and back through kSlotIds; SlotNumber's 0 is no valid
 * argument for SlotId.
 */
#include "visit/slots.h"

namespace wallnote {

int SlotNumber(char id) {
  std::size_t position = kSlotIds.find(id);
  return position == std::string_view::npos ? 0 : static_cast<int>(position) + 1;
}

char SlotId(int number) { return kSlotIds[static_cast<std::size_t>(number - 1)]; }

std::string MessageFileName(char id) { return std::string("wallnote.an") + id; }

}  // namespace wallnote
