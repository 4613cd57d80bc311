#pragma once

#include <memory>
#include <string>

#include "board/filter_table.h"
#include "ownership/assignment_table.h"
#include "terminal/terminal.h"
#include "testing/fakes.h"
#include "testing/memory_console.h"
#include "testing/memory_link.h"
#include "testing/scripted_key_wait.h"
#include "visit/caller.h"
#include "visit/configuration.h"
#include "visit/door.h"

namespace wallnote {

// The in-memory devices a command runs on: the caller's line, the local
// screen, the scripted key wait, a fixed clock and scripted draws.
struct TestDevices {
  MemoryLink link;
  MemoryConsole console;
  ScriptedKeyWait keys{console, link};
  Terminal terminal{link, console, keys};
  FixedClock clock;
  ScriptedRandom random;
};

// A visit in a fresh temporary folder: an ANSI caller named JOHN SMITH at
// level 10 on COM1 of "The Lakeside BBS", maxLines 10, sysop level 100.
// Change caller or config, then call MakeDoor() before running a command.
class DoorTest {
 public:
  DoorTest() {
    caller.callerName = "JOHN SMITH";
    caller.securityLevel = 10;
    caller.graphicsMode = 1;
    caller.comPort = 1;
    caller.baudRate = 38400;
    caller.dataBits = 8;
    caller.bbsName = "The Lakeside BBS";
    config.newMessageFile = "new.msg";
    config.sysopLevel = 100;
    config.maxLines = 10;
  }

  Door& MakeDoor() {
    caller.isSysop = caller.securityLevel >= config.sysopLevel;
    devices.terminal.SetGraphicsMode(caller.graphicsMode);
    door = std::make_unique<Door>(caller, config, devices.terminal, devices.link, devices.clock,
                                  devices.random, assignments, filters);
    return *door;
  }

  // Writes the table as wallnote.asn: commands read the rights from the file
  // as it stands when they matter.
  void WriteRights() { WriteFileBytes("wallnote.asn", FormatAssignmentFile(assignments)); }

  // Everything the caller has received so far, taken (the next call starts
  // from here).
  std::string Sent() {
    devices.terminal.Flush();
    return devices.link.TakeSent();
  }

  ScopedTempDir dir;
  Caller caller;
  Configuration config;
  TestDevices devices;
  AssignmentTable assignments = DefaultAssignments();
  FilterTable filters;
  std::unique_ptr<Door> door;
};

// A second visit in the folder of a DoorTest (another node of the BBS), with
// the same caller and configuration and devices of its own. Its steps are
// run between two keys of the first visit (ScriptedKeyWait::Then).
struct OtherNode {
  explicit OtherNode(const DoorTest& t)
      : door(t.caller, t.config, devices.terminal, devices.link, devices.clock, devices.random,
             assignments, filters) {
    devices.terminal.SetGraphicsMode(t.caller.graphicsMode);
  }

  TestDevices devices;
  AssignmentTable assignments = DefaultAssignments();
  FilterTable filters;
  Door door;
};

// ANSI sequences as the caller receives them, for readable expectations.
std::string Ansi(int fg, int bg);

// An ANSI caller's clear screen: the screen cleared and the cursor at the top
// left.
inline const std::string kAnsiClear = "\x1b[2J\x1b[H";

}  // namespace wallnote
