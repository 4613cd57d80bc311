// The real door on a disk that fills up while a caller enters: the log line
// that does not fit is absent, never half there for the next line to run
// on from, and wallnote.bug keeps it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "board_visits.h"
#include "testing/caller_texts.h"
#include "testing/fakes.h"
#include "visit/file_names.h"

namespace wallnote {
namespace {

TEST(FullDiskE2eTest, ALogLineIsWholeOrAbsent) {
  ScopedTempDir dir;
  WriteBoardSetup();
  WriteWholeBoard();
  std::string log;
  while (log.size() < 500) log += "12-22-2026 @ 21:40:07 **** ENTERED: Mary Jones\r\n";
  WriteFileBytes(kLogFile, log);
  // Every file the door writes may grow to the log's size and 12 bytes more:
  // the ENTERED line is cut short by the disk. The door must not die of the
  // signal a file that outgrows its limit sends.
  WriteFileBytes("full-disk", "#!/bin/sh\ntrap '' XFSZ\nexec prlimit --fsize=" +
                                  std::to_string(log.size() + 12) + " -- " + WALLNOTE_BINARY +
                                  " \"$@\"\n");
  ASSERT_EQ(chmod("full-disk", 0755), 0);
  {
    DoorProcess door(CallerLine::kStdioPty, {"caller.def"}, {}, nullptr, false, "./full-disk");
    door.ReadToEnd();
    EXPECT_EQ(door.Wait(), 2) << "the log cannot be written: a fatal error";
  }
  EXPECT_EQ(ReadFileBytes(kLogFile), log) << "no part of the line";
  const std::string errors = ReadFileBytes(kErrorFile);
  EXPECT_NE(errors.find(" **** ENTERED: John Smith\r\n"), std::string::npos) << errors;

  DoorProcess next = StartVisit("caller.def");
  EnterBoard(next, false);
  EXPECT_EQ(QuitVisit(next), 0);
  EXPECT_EQ(BoardProblem(), "");
  const std::vector<std::string> lines = CrLfLines(ReadFileBytes(kLogFile));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(LogText(lines[lines.size() - 2]), "**** ENTERED: John Smith");
}

}  // namespace
}  // namespace wallnote
