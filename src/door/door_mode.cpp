#include "door/door_mode.h"

#include "board/filter_table.h"
#include "door/leave_door.h"
#include "door/logon.h"
#include "door/main_menu.h"
#include "ownership/assignment_table.h"
#include "platform/failures.h"
#include "platform/files.h"
#include "terminal/charset_detection.h"
#include "terminal/wait_limits.h"
#include "visit/configuration.h"
#include "visit/door.h"
#include "visit/file_names.h"

namespace wallnote {

VisitEnd RunDoorMode(Terminal& terminal, Link& link, Clock& clock, Random& random, Caller caller,
                     const std::string& pagePath, bool detectCharset) {
  // The caller's time left counts from here, the start of the visit.
  const std::int64_t visitStartMs = clock.SteadyMs();
  // The tables each visit loads at logon; the door's commands refer to them.
  AssignmentTable assignments = DefaultAssignments();
  FilterTable filters;
  terminal.SetGraphicsMode(caller.graphicsMode);
  link.OpenPort(caller.comPort, 0, caller.dataBits, caller.parity, caller.baudRate, 3);
  if (detectCharset && !IsLocalVisit(caller)) {
    link.SpeakUtf8(DetectCallerCharset(terminal, link, clock, caller.graphicsMode == 1) ==
                   CallerCharset::kUtf8);
  }
  terminal.SendLine("");
  terminal.SendLine("");

  if (!FileExists(kConfigFile)) {
    terminal.SetColor(12, 0);
    terminal.SendLine("WALLNOTE.CFG Missing! Please Notify SysOp As Soon As Possible.");
    const Configuration none;
    Door door(caller, none, terminal, link, clock, random, assignments, filters);
    LeaveDoor(door);
    return VisitEnd::kLeft;
  }

  terminal.SetColor(13, 0);
  terminal.SendLine("Reading Configuration...");
  const Configuration config = ReadConfiguration();
  caller.isSysop = caller.securityLevel >= config.sysopLevel;

  terminal.LimitWaits(clock,
                      WaitLimits(config.inactivityMinutes, caller.timeLeftMinutes, visitStartMs));

  Door door(caller, config, terminal, link, clock, random, assignments, filters);
  door.pagePath = pagePath;
  try {
    RunLogon(door);
    RunMainMenu(door);
  } catch (const LimitReached& reached) {
    // Whatever the caller was doing is dropped where it stood (a message
    // being typed is not saved); the farewell is the usual one.
    LeaveDoorAtLimit(door, reached.limit());
    return VisitEnd::kLimitReached;
  }
  LeaveDoor(door);
  return VisitEnd::kLeft;
}

}  // namespace wallnote
