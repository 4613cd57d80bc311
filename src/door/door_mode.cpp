#include "door/door_mode.h"

#include "board/filter_table.h"
#include "door/configuration.h"
#include "door/leave_door.h"
#include "door/logon.h"
#include "door/main_menu.h"
#include "ownership/assignment_table.h"
#include "platform/files.h"
#include "visit/door.h"
#include "visit/file_names.h"

namespace wallnote {

void RunDoorMode(Terminal& terminal, Link& link, Clock& clock, Random& random, Caller caller) {
  // The tables each visit loads at logon; the door's commands refer to them.
  AssignmentTable assignments = DefaultAssignments();
  FilterTable filters;
  terminal.SetGraphicsMode(caller.graphicsMode);
  link.OpenPort(caller.comPort, 0, caller.dataBits, caller.parity, caller.baudRate, 3);
  terminal.SendLine("");
  terminal.SendLine("");

  if (!FileExists(kConfigFile)) {
    terminal.SetColor(12, 0);
    terminal.SendLine("WALLNOTE.CFG Missing! Please Notify SysOp As Soon As Possible.");
    const Configuration none;
    Door door(caller, none, terminal, link, clock, random, assignments, filters);
    LeaveDoor(door);
    return;
  }

  terminal.SetColor(13, 0);
  terminal.SendLine("Reading Configuration...");
  const Configuration config = ReadConfiguration();
  caller.isSysop = caller.securityLevel >= config.sysopLevel;

  Door door(caller, config, terminal, link, clock, random, assignments, filters);
  RunLogon(door);
  RunMainMenu(door);
  LeaveDoor(door);
}

}  // namespace wallnote
