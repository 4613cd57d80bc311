// wallnote.asn taken away while a caller is in the door (removed, cut short,
// a folder in its place): the visit keeps the rights it read, its saves go
// through, and the log says once that the file could not be read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "board_visits.h"
#include "testing/caller_texts.h"
#include "testing/fakes.h"
#include "visit/file_names.h"
#include "visit/slots.h"

namespace wallnote {
namespace {

TEST(RightsFileGoneE2eTest, AVisitKeepsTheRightsItReadAndSaves) {
  struct Case {
    const char* what;
    std::function<void()> takeAway;
  };
  const Case cases[] = {
      {"removed", [] { std::filesystem::remove(kAssignmentFile); }},
      {"cut short", [] { WriteFileBytes(kAssignmentFile, "A\r\nA\r\n"); }},
      {"a folder in its place",
       [] {
         std::filesystem::remove(kAssignmentFile);
         std::filesystem::create_directory(kAssignmentFile);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedTempDir dir;
    WriteBoardSetup();
    WriteWholeBoard();
    DoorProcess door = StartVisit("caller.def");
    EnterBoard(door, false);
    c.takeAway();
    SaveMessage(door, false, '5', {"first"});
    SaveMessage(door, false, '6', {"second"});
    EXPECT_EQ(QuitVisit(door), 0);
    EXPECT_NE(ReadFileBytes(MessageFileName('6')).find("second"), std::string::npos);
    int kept = 0;
    for (const std::string& line : CrLfLines(ReadFileBytes(kLogFile))) {
      kept += LogText(line) == "*** ASSIGNMENTS NOT READ: RIGHTS KEPT" ? 1 : 0;
    }
    EXPECT_EQ(kept, 1);
  }
}

}  // namespace
}  // namespace wallnote
