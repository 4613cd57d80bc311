#include "terminal/pager.h"

#include <gtest/gtest.h>

#include "testing/door_fixture.h"

namespace wallnote {
namespace {

const std::string kPrompt = "--MORE-- [C]ontinue, [N]onstop or [S]top? ";

std::string Erase() {
  std::string erase;
  for (int i = 0; i < 42; ++i) erase += "\b \b";
  return erase;
}

std::string NumberedLines(int from, int to) {
  std::string text;
  for (int i = from; i <= to; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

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
  EXPECT_EQ(Page(23, "\r", false), NumberedLines(1, 22) + kPrompt + Erase() + "line 23\r\n");
  EXPECT_EQ(Page(23, "c", true), NumberedLines(1, 22) + "\r\n" + kPrompt + Erase() + "line 23\r\n");
  EXPECT_EQ(Page(0, "", true), "");
}

TEST_F(PagerTest, StopAndNonstop) {
  EXPECT_EQ(Page(50, "s", false), NumberedLines(1, 22) + kPrompt + Erase());
  EXPECT_EQ(Page(70, "n", false), NumberedLines(1, 22) + kPrompt + Erase() + NumberedLines(23, 70));
  EXPECT_EQ(Page(45, "xC\r", false), NumberedLines(1, 22) + kPrompt + "\a" + Erase() +
                                         NumberedLines(23, 44) + kPrompt + Erase() + "line 45\r\n");
}

}  // namespace
}  // namespace wallnote
