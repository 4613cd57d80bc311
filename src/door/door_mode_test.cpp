#include "door/door_mode.h"

#include <gtest/gtest.h>

#include "platform/failures.h"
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
  EXPECT_EQ(ReadFileBytes("wallnote.log"), "11-05-1993 @ 21:15:02 ***** EXITED: JOHN SMITH\r\n");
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
  WriteFileBytes("wallnote.cfg", "x\r\nnew.msg\r\n100\r\n");
  EXPECT_THROW(
      RunDoorMode(t.devices.terminal, t.devices.link, t.devices.clock, t.devices.random, t.caller),
      FatalError);
}

TEST(DoorModeTest, LocalCallerKeepsTheLineUnclosed) {
  DoorTest t;
  t.caller.comPort = 0;
  RunDoorMode(t.devices.terminal, t.devices.link, t.devices.clock, t.devices.random, t.caller);
  EXPECT_EQ(t.devices.link.closeCount(), 0);
}

}  // namespace
}  // namespace wallnote
