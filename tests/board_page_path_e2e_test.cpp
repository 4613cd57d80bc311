// The board's web page with the real door, where WALLNOTE_HTML points at the
// board's own files, at a file the door did not write, or through a link of
// another user of the board's group: a caller's saves go through, the file
// named stays byte for byte what it was, and the log says once per visit
// that the page was not written.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "board_visits.h"
#include "testing/caller_texts.h"
#include "testing/fakes.h"

namespace wallnote {
namespace {

constexpr const char* kNodeUser = "wallnote-node";

// A caller's visit that saves slot 5 twice.
void VisitSavingTwice(const std::string& page) {
  DoorProcess door(CallerLine::kStdioPty, {"caller.def"}, {{"WALLNOTE_HTML", page}});
  EnterBoard(door, false);
  SaveMessage(door, false, '5', {"first"});
  SaveMessage(door, false, '5', {"second"});
  EXPECT_EQ(QuitVisit(door), 0);
}

int CountLines(const std::string& text) {
  int count = 0;
  for (const std::string& line : CrLfLines(ReadFileBytes("wallnote.log"))) {
    count += LogText(line) == text ? 1 : 0;
  }
  return count;
}

TEST(BoardPagePathE2eTest, APageOverABoardFileOrAnotherFileIsNeverWritten) {
  struct Case {
    std::string page;  // WALLNOTE_HTML
    std::string file;  // what it must leave as it was
  };
  const Case cases[] = {
      {"wallnote.asn", "wallnote.asn"},
      {"wallnote.an9", "wallnote.an9"},
      {"./history/../wallnote.asn", "wallnote.asn"},
      {"site/rights.html", "wallnote.asn"},
      {"site/index.html", "site/index.html"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    ScopedTempDir dir;
    WriteBoardSetup();
    WriteWholeBoard();
    std::filesystem::create_directory("history");
    std::filesystem::create_directory("site");
    WriteFileBytes("site/index.html", "<html>the sysop's own page</html>\n");
    ASSERT_EQ(symlink("../wallnote.asn", "site/rights.html"), 0);
    const std::string before = ReadFileBytes(c.file);
    VisitSavingTwice(c.page);
    EXPECT_EQ(ReadFileBytes(c.file), before);
    EXPECT_EQ(CountLines("*** PAGE NOT WRITTEN: " + c.page), 1);
    EXPECT_EQ(BoardProblem(), "");
  }
}

// In a board folder shared with the group, a member links the page's folder
// to the board folder: the link is theirs, so the page is not written there.
TEST(BoardPagePathE2eTest, ALinkOfAnotherUserRefusesThePage) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another user";
  const passwd* other = getpwnam(kNodeUser);
  if (other == nullptr) GTEST_SKIP() << "needs the user " << kNodeUser;
  ScopedTempDir dir;
  WriteBoardSetup();
  WriteWholeBoard();
  ASSERT_EQ(symlink(".", "www"), 0);
  ASSERT_EQ(lchown("www", other->pw_uid, static_cast<gid_t>(-1)), 0);
  std::filesystem::create_directory("site");
  VisitSavingTwice("www/wallnote.asn");
  VisitSavingTwice("site/board.html");
  EXPECT_EQ(CountLines("*** PAGE NOT WRITTEN: www/wallnote.asn"), 1);
  EXPECT_EQ(CountLines("*** PAGE NOT WRITTEN: site/board.html"), 0);
  EXPECT_NE(ReadFileBytes("site/board.html").find("second"), std::string::npos);
  EXPECT_EQ(BoardProblem(), "");
}

}  // namespace
}  // namespace wallnote
