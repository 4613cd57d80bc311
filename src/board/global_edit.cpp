#include "board/global_edit.h"

#include <algorithm>

#include "board/colour_filters.h"
#include "board/colouring_step.h"
#include "board/write_message_file.h"
#include "board/write_refusals.h"
#include "sysop/activity_log.h"
#include "terminal/terminal.h"
#include "visit/board_lock.h"
#include "visit/door.h"
#include "visit/slots.h"
#include "web/write_board_page.h"

namespace wallnote {
namespace {

// Draws one of the first six loaded filters (all of them when fewer are
// loaded), so a draw never names a filter that does not exist.
const ColourFilter& DrawFilter(Random& random, const FilterTable& table) {
  const std::size_t choices = std::min<std::size_t>(6, table.filters.size());
  const double draw = random.Next() * static_cast<double>(choices);
  const std::size_t index = std::min(static_cast<std::size_t>(std::max(draw, 0.0)), choices - 1);
  return table.filters[index];
}

// Every slot written with the text, in the colouring chosen; under the board lock.
// The one log line of a global edit is written once every slot is.
void WriteAllSlots(Door& door, const std::vector<std::string>& lines,
                   const std::vector<std::string>& coloured, const Colouring& colouring) {
  MessageRecord message{'0', door.caller.callerName, {}, colouring.linePrefix};
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    message.slotId = SlotId(slot);
    if (colouring.randomize) {
      // Every slot is coloured afresh from the text as typed, from the drawn
      // filter's first code.
      message.lines = lines;
      ApplyFilter(DrawFilter(door.random, door.filters), message.lines);
    } else {
      message.lines = coloured;
    }
    WriteMessageFile(door, message, MessageForm::kEdited, VersionKind::kGlobal);
  }
  WriteLog(door.clock, "***** EDITED: MESSAGES GLOBALLY");
}

}  // namespace

void GlobalSave(Door& door, const std::vector<std::string>& lines) {
  Terminal& t = door.terminal;
  std::vector<std::string> coloured = lines;
  // The sysop has said Yes: a visit that ends at the colour question keeps
  // the text in every slot, and sends nothing more.
  const Colouring colouring = ChooseColouringForSave(t, door.filters, coloured, true, [&] {
    BoardLock lock(door, ErrorLocation::kMessageWrite, BoardLock::Output::kLeaveQueued);
    WriteAllSlots(door, lines, lines, Colouring{std::string(kUncolouredPrefix), false});
  });
  if (colouring.randomize) t.SendLine("Random");
  t.SendLine("");
  t.SetColor(10, 0);
  t.SendText("Saving Messages... ");
  if (colouring.randomize) {
    door.random.Seed(static_cast<std::uint32_t>(SecondsSinceMidnight(door.clock.Now())));
  }

  {
    BoardLock lock(door, ErrorLocation::kMessageWrite);
    if (RefuseBannedCaller(door, true)) return;
    WriteAllSlots(door, lines, coloured, colouring);
  }
  t.SendLine("Saved!");
  RefreshBoardPage(door.pagePath, door.clock, door.pageNotWrittenLogged);
}

}  // namespace wallnote
