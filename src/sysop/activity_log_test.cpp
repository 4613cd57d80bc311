/*
 * Checks the activity log through the bytes left on disk, with a clock the tests set so that every
 * stamp is known. The ordinary appends and the reset come first, then the cases where the log
 * cannot take a line: WriteLog must throw, TryWriteLog must return false, and what the caller sees
 * stays empty in both the logging tests that check it.
 */
#include "sysop/activity_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "testing/door_fixture.h"
#include "testing/file_size_limit.h"
#include "visit/file_names.h"

namespace wallnote {
namespace {

TEST(ActivityLogTest, LineFormat) {
  EXPECT_EQ(FormatLogLine(DateTime{1993, 11, 5, 21, 15, 2}, "*** ASSIGNED: ANYONE MESSAGE 5"),
            "11-05-1993 @ 21:15:02 *** ASSIGNED: ANYONE MESSAGE 5");
  // Single digits are padded with a zero, so the stamp is 22 characters wide here too.
  EXPECT_EQ(FormatLogLine(DateTime{2026, 1, 31, 0, 0, 9}, "x"), "01-31-2026 @ 00:00:09 x");
}

TEST(ActivityLogTest, WriteLogAppendsAndCreates) {
  DoorTest t;
  WriteLog(t.devices.clock, "**** ENTERED: John");
  t.devices.clock.Set(DateTime{1993, 11, 5, 21, 16, 0});
  WriteLog(t.devices.clock, "***** EXITED: John");
  EXPECT_EQ(ReadFileBytes(kLogFile), kFixedStamp +
                                         "**** ENTERED: John\r\n"
                                         "11-05-1993 @ 21:16:00 ***** EXITED: John\r\n");
  EXPECT_EQ(t.Sent(), "") << "logging shows nothing";
}

TEST(ActivityLogTest, StartNewLogLeavesOnlyTheCreationLine) {
  DoorTest t;
  for (int i = 0; i < 1000; ++i) WriteLog(t.devices.clock, "old line");
  // No mark is passed, so none of the thousand old lines is carried over.
  StartNewLog(t.devices.terminal, t.devices.clock);
  EXPECT_EQ(ReadFileBytes(kLogFile), kFixedStamp + "*** NEW LOG CREATED\r\n");
  EXPECT_EQ(t.Sent(), "Creating log... Done!\r\n");
}

// The last line of a visit whose caller has gone: written like any other,
// and passed over without a failure where the log cannot be had.
TEST(ActivityLogTest, TryWriteLogAppendsOrPassesOver) {
  DoorTest t;
  WriteLog(t.devices.clock, "**** ENTERED: John");
  EXPECT_TRUE(TryWriteLog(t.devices.clock, "**** HUNG UP: John"));
  EXPECT_EQ(ReadFileBytes(kLogFile),
            kFixedStamp + "**** ENTERED: John\r\n" + kFixedStamp + "**** HUNG UP: John\r\n");

  // The log written above must be out of the way, or the mkdir on its name would fail.
  ScopedTempDir other;
  ASSERT_EQ(mkdir(kLogFile, 0755), 0);
  EXPECT_FALSE(TryWriteLog(t.devices.clock, "**** HUNG UP: John")) << "a folder in its place";
  ASSERT_EQ(rmdir(kLogFile), 0);
  // Opening a pipe for writing normally blocks until someone reads it, so an append without a time
  // limit would hang here.
  ASSERT_EQ(mkfifo(kLogFile, 0600), 0);
  EXPECT_FALSE(TryWriteLog(t.devices.clock, "**** HUNG UP: John")) << "a pipe nobody reads";
  EXPECT_EQ(t.Sent(), "");
}

// A full disk: the log's line is absent, not cut short, and wallnote.bug
// (which has room) keeps it.
TEST(ActivityLogTest, ALineTheLogCannotTakeGoesToTheErrorFile) {
  DoorTest t;
  const std::string before = std::string(100, 'x') + "\r\n";
  WriteFileBytes(kLogFile, before);
  const std::string line = kFixedStamp + "***** EDITED: MESSAGE 5\r\n";
  {
    // The limit is 102 + 10 = 112 bytes. The line takes 47 (stamp 22, text 23, CR LF 2), so the
    // log has room for only part of it, while wallnote.bug can hold it twice in 94.
    const FileSizeLimit full(before.size() + 10);
    EXPECT_THROW(WriteLog(t.devices.clock, "***** EDITED: MESSAGE 5"), FatalError);
    EXPECT_EQ(ReadFileBytes(kLogFile), before);
    EXPECT_EQ(ReadFileBytes(kErrorFile), line);
    // TryWriteLog also turns to wallnote.bug, with whatever is left of its one second, but still
    // returns false because the log itself did not get the line.
    EXPECT_FALSE(TryWriteLog(t.devices.clock, "***** EDITED: MESSAGE 5"));
    EXPECT_EQ(ReadFileBytes(kLogFile), before);
    EXPECT_EQ(ReadFileBytes(kErrorFile), line + line);
  }
  // The limit ended with the block, so the log takes lines again, directly after its old content.
  WriteLog(t.devices.clock, "**** ENTERED: John");
  EXPECT_EQ(ReadFileBytes(kLogFile), before + kFixedStamp + "**** ENTERED: John\r\n");
}

}  // namespace
}  // namespace wallnote
