/*
 * Checks the exact bytes the caller receives from PageFile for files of numbered lines and
 * scripted keys. Page rewrites the file, queues the keys and takes what was sent, so one test can
 * page several files in turn.
 */
#include "terminal/pager.h"

#include <gtest/gtest.h>

#include "testing/door_fixture.h"
#include "testing/pager_texts.h"

namespace wallnote {
namespace {

class PagerTest : public ::testing::Test {
 protected:
  std::string Page(int lines, const std::string& keys, bool blank) {
    WriteFileBytes("file", NumberedLines(1, lines));
    d.keys.Type(keys);
    PageFile(d.terminal, "file", blank, ErrorLocation::kHelpFile);
    d.terminal.Flush();
    return d.link.TakeSent();
  }
  ScopedTempDir dir;
  TestDevices d;
};

TEST_F(PagerTest, PagesOfTwentyTwoLines) {
  EXPECT_EQ(Page(22, "", false), NumberedLines(1, 22));
  EXPECT_EQ(Page(23, "\r", false),
            NumberedLines(1, 22) + kMorePrompt + MoreEraser() + "line 23\r\n");
  EXPECT_EQ(Page(23, "c", true),
            NumberedLines(1, 22) + "\r\n" + kMorePrompt + MoreEraser() + "line 23\r\n");
  // With no lines, not even the blank line before a prompt is sent.
  EXPECT_EQ(Page(0, "", true), "");
}

TEST_F(PagerTest, StopAndNonstop) {
  EXPECT_EQ(Page(50, "s", false), NumberedLines(1, 22) + kMorePrompt + MoreEraser());
  EXPECT_EQ(Page(70, "n", false),
            NumberedLines(1, 22) + kMorePrompt + MoreEraser() + NumberedLines(23, 70));
  // The x is refused with a bell before C is taken. The 45 lines make pages of 22, 22 and 1, so
  // Enter answers the second prompt.
  EXPECT_EQ(Page(45, "xC\r", false), NumberedLines(1, 22) + kMorePrompt + "\a" + MoreEraser() +
                                         NumberedLines(23, 44) + kMorePrompt + MoreEraser() +
                                         "line 45\r\n");
}

}  // namespace
}  // namespace wallnote
