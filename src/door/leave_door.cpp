#include "door/leave_door.h"

#include <string>

#include "sysop/activity_log.h"
#include "visit/door.h"

namespace wallnote {

void LeaveDoor(Door& door) {
  Terminal& t = door.terminal;
  // A caller who stopped reading does not hold the node on the way out.
  t.BeginLastWords();
  t.SendLine("");
  t.SetColor(14, 0);
  t.SendText("Thank you for using " + std::string(kProgName) + "! ");
  t.SetColor(10, 0);
  t.SendLine("Now returning you to " + door.caller.bbsName + "...");
  WriteLog(door.clock, "***** EXITED: " + door.caller.callerName);
  // The farewell goes out before the line is handed back.
  t.Flush();
  if (!IsLocalVisit(door.caller)) door.link.ClosePort();
}

void LeaveDoorAtLimit(Door& door, Limit limit) {
  Terminal& t = door.terminal;
  const bool inactive = limit == Limit::kInactivity;
  t.BeginLastWords();
  t.SendLine("");
  t.SetColor(12, 0);
  t.SendLine(inactive ? "Inactive too long." : "Your time is up.");
  WriteLog(door.clock, (inactive ? "**** TIMED OUT: " : "**** TIME UP: ") + door.caller.callerName);
  LeaveDoor(door);
}

}  // namespace wallnote
