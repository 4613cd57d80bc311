/*
 * Pins how board text and stored messages go to standard output, comparing exact bytes with and
 * without UTF-8 and a terminal. The ShellOutput braces give utf8, terminal and width in that
 * order.
 */
#include "shell/shell_text.h"

#include <gtest/gtest.h>

namespace wallnote {
namespace {

TEST(ShellTextTest, TheFirstLocaleSettingThatIsSetDecides) {
  EXPECT_TRUE(LocaleIsUtf8(nullptr, nullptr, "en_GB.UTF-8"));
  EXPECT_TRUE(LocaleIsUtf8("C.utf8", nullptr, nullptr));
  // LC_ALL is set, so the UTF-8 in the other two is not looked at.
  EXPECT_FALSE(LocaleIsUtf8("C", "en_US.UTF-8", "en_US.UTF-8"));
  EXPECT_TRUE(LocaleIsUtf8("", "de_DE.utf8", "C"));
  EXPECT_FALSE(LocaleIsUtf8(nullptr, nullptr, nullptr));
  EXPECT_FALSE(LocaleIsUtf8(nullptr, "POSIX", "en_US.UTF-8"));
}

TEST(ShellTextTest, CodePage437AsUtf8OrBytesAndNoControlByteReachesATerminal) {
  const std::string text = "a\xCD\x1b[2Jb\x07";
  struct Case {
    ShellOutput output;
    std::string expected;
  };
  const Case cases[] = {
      {{true, true, 80}, "a\u2550\u2190[2Jb\u2022"},
      {{false, true, 80}, "a\xCD?[2Jb?"},
      {{true, false, 80}, "a\u2550\x1b[2Jb\x07"},
      {{false, false, 80}, text},
  };
  for (const Case& c : cases) EXPECT_EQ(ShellText(text, c.output), c.expected);
}

TEST(ShellTextTest, CutToTheTerminalsWidthOnlyOnATerminal) {
  const std::string line = "12345\xCD\xCD\xCD";
  // Eight columns are cut to six: five digits and one 0xCD, which only then grows to three UTF-8
  // bytes.
  EXPECT_EQ(CutToWidth(line, {true, true, 6}), "12345\u2550");
  EXPECT_EQ(CutToWidth(line, {true, false, 6}), "12345\u2550\u2550\u2550");
  EXPECT_EQ(CutToWidth(line, {false, true, 3}), "123");
}

TEST(ShellTextTest, AMessageShowsInAnsiColoursOnATerminalAndPlainOtherwise) {
  const std::string file = "\r\n|11HEAD|15 5\r\n  |12Hi|17 x\r\n";
  EXPECT_EQ(ShowMessageText(file, {false, false, 80}), "\nHEAD 5\n  Hi x\n");
  // PC colour 11 gives 90 + kAnsiColourIndex[3] = 96, and background 1 gives 40 + 4 = 44. The
  // third line opens in 97 because |15 is still in force.
  EXPECT_EQ(ShowMessageText(file, {false, true, 80}),
            "\x1b[0;95;40m\x1b[0m\n"
            "\x1b[0;95;40m\x1b[0;96;40mHEAD\x1b[0;97;40m 5\x1b[0m\n"
            "\x1b[0;97;40m  \x1b[0;91;40mHi\x1b[0;91;44m x\x1b[0m\n");
}

}  // namespace
}  // namespace wallnote
