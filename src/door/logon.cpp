#include "door/logon.h"

#include "board/colour_filters.h"
#include "board/initialize.h"
#include "ownership/assignment_table.h"
#include "platform/files.h"
#include "sysop/activity_log.h"
#include "visit/board_lock.h"
#include "visit/door.h"
#include "visit/file_names.h"
#include "visit/slots.h"
#include "web/write_board_page.h"

namespace wallnote {

std::string OwnedSlots(const Door& door) {
  std::string owned;
  for (int n = 1; n <= kSlotCount; ++n) {
    if (OwnsSlot(door.assignments, n, door.caller.callerName)) owned += SlotId(n);
  }
  return owned;
}

void RunLogon(Door& door) {
  Terminal& t = door.terminal;
  // Version files are written beside the board's own and renamed into
  // history/, so this clean-up is all a logon does about the history.
  RemoveLeftoverTemporaries(".", kFilePrefix);
  // Only a board without an assignment file is created anew. One that exists
  // but cannot be read (another node's user, a permission slip) must end in
  // an error, never in wiping every message.
  if (!PathExists(kAssignmentFile)) {
    {
      BoardLock lock(door, ErrorLocation::kMessageWrite);
      // Asked again under the lock: of two first visits, one creates the board.
      if (!PathExists(kAssignmentFile)) {
        t.SendLine("");
        t.SendLine("Initializing files...");
        CreateDataFiles(door, VersionKind::kCreation);
        t.SendLine("");
      }
    }
    RefreshBoardPage(door.pagePath, door.clock, door.pageNotWrittenLogged);
  }
  LoadAssignments(t, door.assignments);
  // Only beside an assignment file that reads: one the door may not read
  // ends the visit before anything is written.
  WriteMissingMessageFiles(door);
  if (FileExists(kFilterFile)) {
    t.SendLine("");
    t.SendLine("Reading in color filters...");
    LoadColourFilters(door.filters);
  }
  // Logged before the title screen, so a visit that fails later still shows
  // as entered.
  WriteLog(door.clock, "**** ENTERED: " + door.caller.callerName);

  t.ClearScreen();
  t.SetColor(12, 0);
  t.CenterLine(kProgName);
  t.SendLine("");
  if (FileExists("welcome.asc") && FileExists("welcome.ans")) {
    t.DisplayFile("welcome");
    t.SendLine("");
  }
  t.SetColor(15, 0);
  t.SendText("Press any key to continue...");
  t.GetKey();
  t.ClearScreen();

  if (door.caller.isSysop) {
    t.SetColor(15, 0);
    t.CenterLine("You have control over Wallnote.");
    t.SendLine("");
    return;
  }
  // As the file stands now: the sysop of another node may have assigned
  // slots while the title screen waited for a key.
  RereadAssignments(door.assignments, door.clock, door.assignmentsKeptLogged);
  const std::string owned = OwnedSlots(door);
  if (!owned.empty()) {
    t.SetColor(15, 0);
    t.CenterLine("You own the following messages: " + owned);
    t.SendLine("");
  }
}

}  // namespace wallnote
