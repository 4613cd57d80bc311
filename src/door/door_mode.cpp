#include "door/door_mode.h"

#include "door/configuration.h"
#include "door/door.h"
#include "door/leave_door.h"
#include "door/logon.h"
#include "door/main_menu.h"
#include "platform/files.h"

namespace wallnote {

void RunDoorMode(Terminal& terminal, Link& link, Clock& clock, Random& random, Caller caller) {
  terminal.SetGraphicsMode(caller.graphicsMode);
  link.OpenPort(caller.comPort, 0, caller.dataBits, caller.parity, caller.baudRate, 3);
  terminal.SendLine("");
  terminal.SendLine("");

  if (!FileExists(kConfigFile)) {
    terminal.SetColor(12, 0);
    terminal.SendLine("WALLNOTE.CFG Missing! Please Notify SysOp As Soon As Possible.");
    const Configuration none;
    Door door(caller, none, terminal, link, clock, random);
    LeaveDoor(door);
    return;
  }

  terminal.SetColor(13, 0);
  terminal.SendLine("Reading Configuration...");
  const Configuration config = ReadConfiguration();
  caller.isSysop = caller.securityLevel >= config.sysopLevel;

  Door door(caller, config, terminal, link, clock, random);
  RunLogon(door);
  RunMainMenu(door);
  LeaveDoor(door);
}

}  // namespace wallnote
