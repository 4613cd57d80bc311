/*
 * Runs the sysop's log view from start to finish against typed keys, then compares everything sent
 * and the log file left behind. Keys are queued before ViewLog is called, in the order it asks:
 * the MORE prompts, the closing key wait, then the reset question. The expected screen is put
 * together from the same pieces throughout, so a change in the view's wording or colours is made
 * in the constants below.
 */
#include "sysop/log_viewer.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "sysop/activity_log.h"
#include "testing/door_fixture.h"
#include "testing/pager_texts.h"
#include "visit/file_names.h"

namespace wallnote {
namespace {

// Builds the lines as WriteLog stores them, with both ends of the range included, so the result
// can stand for a log file or for its paged display.
std::string LogLines(int from, int to) {
  std::string text;
  for (int i = from; i <= to; ++i)
    text += kFixedStamp + "**** ENTERED: CALLER " + std::to_string(i) + "\r\n";
  return text;
}

const std::string kOpening = "View Log\r\n" + kAnsiClear + Ansi(15, 0);
const std::string kClosing = "\r\n" + Ansi(15, 0) + "Press any key to continue...\r\n";

// The colours 11 and 13 and the "[No] " come from AskYesNo, which shows its default before it
// waits.
const std::string kResetQuestion =
    "\r\n" + Ansi(14, 0) + "Reset log? " + Ansi(11, 0) + "[No] " + Ansi(13, 0);

// The level is set before the door is made; ViewLog itself does not check it.
Door& SysopDoor(DoorTest& t) {
  t.caller.securityLevel = 100;
  return t.MakeDoor();
}

TEST(LogViewerTest, MissingLogAsksNothingAndCreatesNothing) {
  DoorTest t;
  Door& door = SysopDoor(t);
  ViewLog(door);
  EXPECT_EQ(t.Sent(), "View Log\r\n\r\n" + Ansi(14, 0) + "Sorry, no log available.\r\n");
  // Without a log the view returns before its first key wait, so no keys are typed here.
  EXPECT_EQ(t.devices.keys.waits(), 0);
  EXPECT_FALSE(FileExists(kLogFile));
}

TEST(LogViewerTest, PagesWithoutAnEmptyLineBeforeThePrompt) {
  struct Case {
    std::string log;
    std::string keys;      // up to the closing key wait
    std::string expected;  // between the opening and the closing
  };
  // A prompt comes only when more lines follow: 22 lines show none, 23 show one, and 45 show two
  // (22 + 22 + 1). S ends the listing at the prompt, n shows the rest without stopping, and a key
  // that is no choice only beeps.
  const Case cases[] = {
      {"", "x", ""},
      {LogLines(1, 22), "x", LogLines(1, 22)},
      {LogLines(1, 23), "cx", LogLines(1, 22) + kMorePrompt + MoreEraser() + LogLines(23, 23)},
      {LogLines(1, 23), "\rx", LogLines(1, 22) + kMorePrompt + MoreEraser() + LogLines(23, 23)},
      {LogLines(1, 100), "S\r", LogLines(1, 22) + kMorePrompt + MoreEraser()},
      {LogLines(1, 100), "nx", LogLines(1, 22) + kMorePrompt + MoreEraser() + LogLines(23, 100)},
      {LogLines(1, 45), "?cc\r",
       LogLines(1, 22) + kMorePrompt + "\a" + MoreEraser() + LogLines(23, 44) + kMorePrompt +
           MoreEraser() + LogLines(45, 45)},
  };
  for (const Case& c : cases) {
    DoorTest t;
    Door& door = SysopDoor(t);
    WriteFileBytes(kLogFile, c.log);
    // The added CR answers "Reset log? " with its default, No, which is why the log must be
    // unchanged afterwards.
    t.devices.keys.Type(c.keys + "\r");
    ViewLog(door);
    EXPECT_EQ(t.Sent(), kOpening + c.expected + kClosing + kResetQuestion + "No\r\n") << c.keys;
    EXPECT_EQ(ReadFileBytes(kLogFile), c.log) << c.keys;
    // A leftover key would mean that a prompt was skipped, even if the screen looked right.
    EXPECT_TRUE(t.devices.keys.empty()) << c.keys;
  }
}

TEST(LogViewerTest, ResetQuestion) {
  struct Case {
    std::string answer;
    std::string shown;  // after "Reset log? " and the default
    bool reset;
  };
  // Only y or Y resets. The x is refused with a beep and the question stays open, so the CR after
  // it takes the default.
  const Case cases[] = {
      {"\r", "No\r\n", false},
      {"n", "No\r\n", false},
      {"N", "No\r\n", false},
      {"x\r", "\aNo\r\n", false},
      {"y", "Yes\r\n\r\n" + Ansi(14, 0) + "Creating log... Done!\r\n", true},
      {"Y", "Yes\r\n\r\n" + Ansi(14, 0) + "Creating log... Done!\r\n", true},
  };
  const std::string log = LogLines(1, 3);
  for (const Case& c : cases) {
    DoorTest t;
    Door& door = SysopDoor(t);
    WriteFileBytes(kLogFile, log);
    // The space is for "Press any key to continue..."; the answer must not be used up there.
    t.devices.keys.Type(" " + c.answer);
    ViewLog(door);
    EXPECT_EQ(t.Sent(), kOpening + log + kClosing + kResetQuestion + c.shown) << c.answer;
    EXPECT_EQ(ReadFileBytes(kLogFile), c.reset ? kFixedStamp + "*** NEW LOG CREATED\r\n" : log)
        << c.answer;
  }
}

TEST(LogViewerTest, AResetKeepsTheLinesOtherNodesWroteWhileTheLogWasShown) {
  DoorTest t;
  Door& door = SysopDoor(t);
  WriteFileBytes(kLogFile, LogLines(1, 3));
  OtherNode node(t);
  t.devices.keys.Type(" ");
  // Other nodes log while the sysop sits at "Reset log?".
  t.devices.keys.Then([&] {
    for (int i = 4; i <= 13; ++i) {
      WriteLog(node.door.clock, "**** ENTERED: CALLER " + std::to_string(i));
    }
  });
  t.devices.keys.Type("y");
  ViewLog(door);
  // The mark is taken before the first page is shown, so callers 1 to 3 lie before it and are
  // dropped, while 4 to 13 come after it and are copied behind the creation line.
  EXPECT_EQ(ReadFileBytes(kLogFile), kFixedStamp + "*** NEW LOG CREATED\r\n" + LogLines(4, 13));
}

}  // namespace
}  // namespace wallnote
