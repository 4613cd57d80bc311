#include "sysop/activity_log.h"

#include <gtest/gtest.h>

#include "testing/door_fixture.h"
#include "visit/file_names.h"

namespace wallnote {
namespace {

TEST(ActivityLogTest, LineFormat) {
  EXPECT_EQ(FormatLogLine(DateTime{1993, 11, 5, 21, 15, 2}, "*** ASSIGNED: ANYONE MESSAGE 5"),
            "11-05-1993 @ 21:15:02 *** ASSIGNED: ANYONE MESSAGE 5");
  EXPECT_EQ(FormatLogLine(DateTime{2026, 1, 31, 0, 0, 9}, "x"), "01-31-2026 @ 00:00:09 x");
}

TEST(ActivityLogTest, WriteLogAppendsAndCreates) {
  DoorTest t;
  WriteLog(t.devices.clock, "**** ENTERED: John");
  t.devices.clock.Set(DateTime{1993, 11, 5, 21, 16, 0});
  WriteLog(t.devices.clock, "***** EXITED: John");
  EXPECT_EQ(ReadFileBytes(kLogFile),
            "11-05-1993 @ 21:15:02 **** ENTERED: John\r\n"
            "11-05-1993 @ 21:16:00 ***** EXITED: John\r\n");
  EXPECT_EQ(t.Sent(), "") << "logging shows nothing";
}

TEST(ActivityLogTest, StartNewLogLeavesOnlyTheCreationLine) {
  DoorTest t;
  for (int i = 0; i < 1000; ++i) WriteLog(t.devices.clock, "old line");
  StartNewLog(t.devices.terminal, t.devices.clock);
  EXPECT_EQ(ReadFileBytes(kLogFile), "11-05-1993 @ 21:15:02 *** NEW LOG CREATED\r\n");
  EXPECT_EQ(t.Sent(), "Creating log... Done!\r\n");
}

}  // namespace
}  // namespace wallnote
