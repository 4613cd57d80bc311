/*
 * Runs whole visits through RunDoorMode on the fixture's devices and checks what the caller was
 * sent, the log, the clock and whether the line was closed. The board files and the script of keys
 * and idle times must be in place before the call, which returns only when the visit is over. Idle
 * time moves the test clock, so the limits are measured on that clock.
 */
#include "door/door_mode.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/failures.h"
#include "testing/board_files.h"
#include "testing/caller_texts.h"
#include "testing/door_fixture.h"

namespace wallnote {
namespace {

TEST(DoorModeTest, MissingConfigurationSaysSoAndLeaves) {
  DoorTest t;
  RunDoorMode(t.devices.terminal, t.devices.link, t.devices.clock, t.devices.random, t.caller);
  EXPECT_EQ(t.Sent(), "\r\n\r\n" + Ansi(12, 0) +
                          "WALLNOTE.CFG Missing! Please Notify SysOp As Soon As Possible.\r\n" +
                          Farewell());
  // No ENTERED line comes first: without a configuration the visit goes to the farewell and never
  // runs the logon.
  EXPECT_EQ(ReadFileBytes("wallnote.log"), kFixedStamp + "***** EXITED: JOHN SMITH\r\n");
  // The line is opened before the configuration is looked for, so the call is recorded even on
  // this path.
  ASSERT_TRUE(t.devices.link.openCall());
  const MemoryLink::OpenCall& open = *t.devices.link.openCall();
  EXPECT_EQ(open.port, 1);
  EXPECT_EQ(open.irq, 0);
  EXPECT_EQ(open.dataBits, 8);
  EXPECT_EQ(open.parity, 0);
  EXPECT_EQ(open.baud, 38400);
  EXPECT_EQ(open.flow, 3);
  EXPECT_EQ(t.devices.link.closeCount(), 1);
}

TEST(DoorModeTest, ShortConfigurationIsFatal) {
  DoorTest t;
  // One line short of the four required. The file exists, so the check for a missing one passes,
  // and RunDoorMode lets the FatalError through because it catches only LimitReached.
  WriteFileBytes("wallnote.cfg", "x\r\nnew.msg\r\n100\r\n");
  EXPECT_THROW(
      RunDoorMode(t.devices.terminal, t.devices.link, t.devices.clock, t.devices.random, t.caller),
      FatalError);
}

TEST(DoorModeTest, LocalCallerKeepsTheLineUnclosed) {
  DoorTest t;
  // Takes the same path to the farewell as the first test, where port 1 is closed once.
  t.caller.comPort = 0;
  RunDoorMode(t.devices.terminal, t.devices.link, t.devices.clock, t.devices.random, t.caller);
  EXPECT_EQ(t.devices.link.closeCount(), 0);
}

// A board every slot of which anyone may edit, and a configuration whose
// fifth line is the inactivity limit.
void WriteBoard(const std::string& inactivityLine) {
  WriteFileBytes("wallnote.cfg", "x\r\nnew.msg\r\n100\r\n10\r\n" + inactivityLine + "\r\n");
  WriteFileBytes("wallnote.asn", AllAnyone());
}

// A visit left alone at the main menu ends by itself, the orderly way.
TEST(DoorModeTest, AVisitLeftAloneEndsAtTheInactivityLimit) {
  DoorTest t;
  WriteBoard("3");
  t.devices.keys.Caller("x").Idle(t.devices.clock, kForever);
  EXPECT_EQ(
      RunDoorMode(t.devices.terminal, t.devices.link, t.devices.clock, t.devices.random, t.caller),
      VisitEnd::kLimitReached);
  const std::string sent = t.Sent();
  EXPECT_TRUE(sent.ends_with(MainPrompt(false) + "\a\r\n" + Ansi(12, 0) + "Inactive too long.\r\n" +
                             Farewell()))
      << sent;
  // The idle time asked for is kForever, but the wait is cut off at exactly three minutes.
  EXPECT_EQ(t.devices.clock.SteadyMs(), 3 * kMinute);
  EXPECT_EQ(ReadFileBytes("wallnote.log"), kFixedStamp + "**** ENTERED: JOHN SMITH\r\n" +
                                               kFixedStamp + "**** TIMED OUT: JOHN SMITH\r\n" +
                                               kFixedStamp + "***** EXITED: JOHN SMITH\r\n");
  EXPECT_EQ(t.devices.link.closeCount(), 1);
}

// The caller's time counts from the start of the visit, across keys; a
// message being typed when it runs out is not saved.
TEST(DoorModeTest, TimeUpDropsTheMessageBeingTyped) {
  DoorTest t;
  WriteBoard("0");
  WriteFileBytes("wallnote.an5", "old message\r\n");
  // With the inactivity limit off, these four minutes are what ends the visit. One passes before
  // the x and one before the e, so two are left for the editor.
  t.caller.timeLeftMinutes = 4;
  t.devices.keys.Idle(t.devices.clock, kMinute).Caller("x");
  t.devices.keys.Idle(t.devices.clock, kMinute).Caller("e");
  // The 5 picks the message kept in wallnote.an5. One line is entered and the visit then waits at
  // the prompt for the next, where the output checked below breaks off.
  t.devices.keys.Caller("5").Caller("first line\r");
  t.devices.keys.Idle(t.devices.clock, kForever);
  EXPECT_EQ(
      RunDoorMode(t.devices.terminal, t.devices.link, t.devices.clock, t.devices.random, t.caller),
      VisitEnd::kLimitReached);
  EXPECT_EQ(t.devices.clock.SteadyMs(), 4 * kMinute);
  const std::string sent = t.Sent();
  EXPECT_TRUE(sent.ends_with(Ansi(13, 0) + ":" + Ansi(15, 0) + "\r\n" + Ansi(12, 0) +
                             "Your time is up.\r\n" + Farewell()))
      << sent;
  EXPECT_EQ(std::count(sent.begin(), sent.end(), '\a'), 1);
  EXPECT_LT(sent.find('\a'), sent.find("Message To Edit")) << "at two minutes, before the E";
  EXPECT_EQ(ReadFileBytes("wallnote.an5"), "old message\r\n");
  EXPECT_EQ(ReadFileBytes("wallnote.log"), kFixedStamp + "**** ENTERED: JOHN SMITH\r\n" +
                                               kFixedStamp + "**** TIME UP: JOHN SMITH\r\n" +
                                               kFixedStamp + "***** EXITED: JOHN SMITH\r\n");
}

// Line 5 at 0 reaches the visit as no limit, not as the default.
TEST(DoorModeTest, WithLineFiveAtZeroTheVisitWaitsForItsCaller) {
  DoorTest t;
  WriteBoard("0");
  t.devices.keys.Caller("x").Idle(t.devices.clock, kForever).Caller("q");
  EXPECT_EQ(
      RunDoorMode(t.devices.terminal, t.devices.link, t.devices.clock, t.devices.random, t.caller),
      VisitEnd::kLeft);
  // The whole idle time went by and the q after it was still read, so nothing cut the wait short.
  EXPECT_EQ(t.devices.clock.SteadyMs(), kForever);
  const std::string sent = t.Sent();
  EXPECT_EQ(sent.find('\a'), std::string::npos);
  EXPECT_TRUE(sent.ends_with(Farewell()));
}

}  // namespace
}  // namespace wallnote
