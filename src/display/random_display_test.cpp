/*
 * Runs display mode on fake devices with scripted draws, so the slot shown, the bytes sent and the
 * port calls can be predicted exactly.
 */
#include "display/random_display.h"

#include <gtest/gtest.h>

#include "platform/failures.h"
#include "testing/door_fixture.h"

namespace wallnote {
namespace {

TEST(DisplayPortTest, IsTheFirstDigitLookedFor) {
  struct Case {
    const char* line;
    int port;
  };
  // "/F 85" gives 5 because 5 is looked for before 8, wherever each stands in the line.
  const Case cases[] = {{"/F /A", 0}, {"/F 2", 2}, {"/F 10", 0}, {"/F C:\\BBS\\DORINFO1.DEF", 1},
                        {"/F 9", 0},  {"/F 85", 5}};
  for (const Case& c : cases) EXPECT_EQ(DisplayPort(c.line), c.port) << c.line;
}

class RandomDisplayTest : public ::testing::Test {
 protected:
  // Each message names its own slot, so the output tells which one was drawn.
  RandomDisplayTest() {
    for (char id : kSlotIds) {
      WriteFileBytes(MessageFileName(id), std::string("\r\n|12Slot ") + id + "\r\n");
    }
  }
  ScopedTempDir dir;
  TestDevices d;
};

TEST_F(RandomDisplayTest, ShowsTheDrawnSlotWithNothingBefore) {
  d.random = ScriptedRandom({0.99999});
  // The seed is the seconds since midnight: 1 * 3600 + 2 * 60 + 3 = 3723.
  d.clock.Set(DateTime{2026, 12, 22, 1, 2, 3});
  RunDisplayMode(d.terminal, d.link, d.clock, d.random, "/f /a 2");
  EXPECT_EQ(d.link.sent(), "\r\n" + Ansi(12, 0) + "Slot Z\r\n");
  EXPECT_EQ(d.random.lastSeed(), 3723u);
  EXPECT_EQ(d.link.openCall()->port, 2);
  EXPECT_EQ(d.link.openCall()->baud, 0);
  EXPECT_EQ(d.link.closeCount(), 1);
  EXPECT_EQ(d.console.Row(1), "Slot Z");
  EXPECT_EQ(d.console.Foreground(1, 0), 12);
}

TEST_F(RandomDisplayTest, PlainModeSendsNoCodesAndLocalStaysOpen) {
  d.random = ScriptedRandom({0.0});
  RunDisplayMode(d.terminal, d.link, d.clock, d.random, "/F");
  EXPECT_EQ(d.link.sent(), "\r\nSlot 0\r\n");
  EXPECT_EQ(d.link.closeCount(), 0);
}

TEST_F(RandomDisplayTest, MissingMessageIsFatal) {
  std::remove("wallnote.an5");
  // 5/36 * 36 + 1 is 6, the sixth slot; the ids start at 0, so that is slot 5, whose file was just
  // removed.
  d.random = ScriptedRandom({5.0 / 36});
  EXPECT_THROW(RunDisplayMode(d.terminal, d.link, d.clock, d.random, "/F"), FatalError);
}

}  // namespace
}  // namespace wallnote
