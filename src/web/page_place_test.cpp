/*
 * Runs FindPagePlace and WritePageAt against real files, links and folders, since the answers
 * depend on the owners, modes and inodes the kernel reports. The fixture lays out a small board in
 * the current directory, which FindPagePlace takes as the board folder. Refused paths go through
 * Refusal, which turns the result into a string to compare; accepted ones are looked at as a
 * PagePlace and, in the last test, handed on to WritePageAt.
 */
#include "web/page_place.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "testing/fakes.h"
#include "web/board_page.h"

namespace wallnote {
namespace {

// Holds the generator mark that ExistingPageHead looks for, and is shorter than kPageHeadSize, so
// the head read back from it is the whole page.
const std::string kPage = "<!DOCTYPE html>\n<meta name=\"generator\" content=\"Wallnote 1.0r\">\n";

// A board folder with history/, a site/ folder for pages, a page the door
// wrote and a file it did not write there, and links of every kind.
class PagePlaceTest : public ::testing::Test {
 protected:
  PagePlaceTest() {
    std::filesystem::create_directory("history");
    std::filesystem::create_directory("site");
    WriteFileBytes("wallnote.asn", "rights\r\n");
    WriteFileBytes("site/page.html", kPage);
    WriteFileBytes("site/index.html", "<html>the sysop's own page</html>\n");
    // The spaces fill all that ExistingPageHead reads, so the mark behind them is not seen and the
    // file counts as one the door did not write.
    WriteFileBytes("site/late.html", std::string(kPageHeadSize, ' ') + kPage);
    symlink("../wallnote.asn", "site/rights.html");
    symlink("history", "old");
    symlink("site", "www");
    symlink("page.html", "site/current.html");
    // Nothing writes to this pipe, so a blocking open for reading would hang the test; O_NONBLOCK
    // in ExistingPageHead lets it reach the regular-file check.
    mkfifo("site/fifo.html", 0644);
    board = std::filesystem::current_path().string();
  }

  // The refusal's reason, or "" when the path was accepted.
  static std::string Refusal(const std::string& path) {
    std::variant<PagePlace, PageRefusal> place = FindPagePlace(path);
    if (const auto* refusal = std::get_if<PageRefusal>(&place)) return refusal->reason;
    return "";
  }

  ScopedTempDir dir;
  std::string board;
};

// NameProblem runs before the last part is opened, so wallnote.an9 is refused though the fixture
// makes no such file. In site/../wallnote.asn the .. is opened like any folder, and its device and
// inode match the board's, so the name rule applies again. history/../wall.html fails on entering
// history/, before the .. is reached. Parts drops a lone ".", which leaves the board folder's own
// name as the last part, and that is not a regular file.
TEST_F(PagePlaceTest, RefusesTheBoardsOwnFilesHowever) {
  for (const std::string& path : {std::string("wallnote.asn"),
                                  std::string("wallnote.an9"),
                                  std::string("WALLNOTE.LOG"),
                                  std::string("welcome.ans"),
                                  std::string("MENU.ASC"),
                                  std::string("site/../wallnote.asn"),
                                  board + "/wallnote.asn",
                                  board + "/./site/../wallnote.cfg",
                                  std::string("www/rights.html"),
                                  std::string("site/rights.html"),
                                  std::string("history/page.html"),
                                  std::string("old/page.html"),
                                  board + "/history/x.html",
                                  std::string("history/../wall.html"),
                                  std::string("site/"),
                                  std::string("."),
                                  std::string("site/.."),
                                  std::string(""),
                                  std::string("site/index.html"),
                                  std::string("site/late.html"),
                                  std::string("site/fifo.html"),
                                  std::string("site")}) {
    SCOPED_TRACE(path);
    EXPECT_NE(Refusal(path), "");
  }
  EXPECT_EQ(ReadFileBytes("wallnote.asn"), "rights\r\n");
  // A missing folder on the way throws; a missing last part is simply a free name.
  EXPECT_THROW(FindPagePlace("nowhere/page.html"), FatalError) << "a missing folder";
}

TEST_F(PagePlaceTest, TakesANewNameOrAPageTheDoorWrote) {
  struct Case {
    std::string path;
    std::string name;
    bool existing;
  };
  const Case cases[] = {
      {"board.html", "board.html", false},           {"site/page.html", "page.html", true},
      {"www/page.html", "page.html", true},          {"site/current.html", "page.html", true},
      {board + "/site/new.html", "new.html", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::variant<PagePlace, PageRefusal> place = FindPagePlace(c.path);
    ASSERT_TRUE(std::holds_alternative<PagePlace>(place)) << std::get<PageRefusal>(place).reason;
    const PagePlace& found = std::get<PagePlace>(place);
    // The name is the one left after links are followed: site/current.html gives page.html, so a
    // later rename replaces the page and not the link.
    EXPECT_EQ(found.name(), c.name);
    EXPECT_EQ(found.head().has_value(), c.existing);
    if (c.existing) {
      EXPECT_EQ(*found.head(), kPage);
    }
  }
}

TEST_F(PagePlaceTest, RefusesAFolderOthersMayChangeUnlessItIsSticky) {
  struct Case {
    mode_t mode;
    bool refused;
  };
  // 0775 has the group's write bit and no sticky bit, so it is refused; 01775 has the same write
  // bit but passes because it is sticky.
  for (const Case& c : {Case{0755, false}, Case{0775, true}, Case{0757, true}, Case{01777, false},
                        Case{01775, false}}) {
    SCOPED_TRACE(c.mode);
    ASSERT_EQ(chmod("site", c.mode), 0);
    EXPECT_EQ(Refusal("site/new.html") != "", c.refused);
  }
}

// Folders and links of another user decide where the page goes: refused.
TEST_F(PagePlaceTest, RefusesPartsOfAnotherUser) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give files away";
  const passwd* other = getpwnam("wallnote-node");
  if (other == nullptr) GTEST_SKIP() << "needs the user wallnote-node";
  std::filesystem::create_directory("theirs");
  ASSERT_EQ(chown("theirs", other->pw_uid, static_cast<gid_t>(-1)), 0);
  symlink("site", "their-link");
  // lchown changes the link itself; chown would follow it and give site away, and the check on a
  // link's owner would go untested.
  ASSERT_EQ(lchown("their-link", other->pw_uid, static_cast<gid_t>(-1)), 0);
  EXPECT_NE(Refusal("theirs/page.html"), "");
  EXPECT_NE(Refusal("their-link/page.html"), "");
  EXPECT_NE(Refusal(board + "/theirs/page.html"), "");
  EXPECT_EQ(Refusal("site/page.html"), "");
}

TEST_F(PagePlaceTest, WritesThePageWholeInItsPlace) {
  for (const std::string& path : {std::string("site/page.html"), std::string("www/new.html")}) {
    SCOPED_TRACE(path);
    std::variant<PagePlace, PageRefusal> place = FindPagePlace(path);
    ASSERT_TRUE(std::holds_alternative<PagePlace>(place));
    WritePageAt(std::get<PagePlace>(place), kPage + "<p>new</p>\n");
    EXPECT_EQ(ReadFileBytes(path), kPage + "<p>new</p>\n");
  }
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("site")) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator promises no order. The list is the fixture's six names in site/ plus
  // new.html, which was written through the www link.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"current.html", "fifo.html", "index.html", "late.html",
                                             "new.html", "page.html", "rights.html"}))
      << "no temporary file left";
  EXPECT_EQ(ReadFileBytes("wallnote.asn"), "rights\r\n");
}

}  // namespace
}  // namespace wallnote
