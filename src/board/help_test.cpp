/*
 * Compares everything the help command sends with expected text, for a missing file, for paged
 * files and for a local key at the closing wait. Keys are typed ahead, and the last one in each
 * paged case answers the closing wait.
 */
#include "board/help.h"

#include <gtest/gtest.h>

#include "testing/door_fixture.h"
#include "testing/pager_texts.h"

namespace wallnote {
namespace {

TEST(HelpTest, MissingFileSaysSoWithoutAKeyWait) {
  DoorTest t;
  Door& door = t.MakeDoor();
  ShowHelp(door);
  EXPECT_EQ(t.Sent(), "Help\r\n\r\n" + Ansi(14, 0) + "Sorry, no help is currently available.\r\n");
  // Waiting here would hold the caller up for a key that nothing on the screen asks for.
  EXPECT_EQ(t.devices.keys.waits(), 0);
}

TEST(HelpTest, PagesWithAnEmptyLineBeforeEachPrompt) {
  const std::string opening = "Help\r\n" + kAnsiClear + Ansi(15, 0);
  const std::string closing = Ansi(15, 0) + "Press any key to continue...\r\n";
  struct Case {
    std::string file;
    std::string keys;
    std::string expected;  // between the opening and the closing
  };
  // A prompt comes only when more text follows a full page: 22 lines show none, 23 show one. At a
  // prompt "s" drops the rest and "n" shows it without further stops; "q" only rings the bell, so
  // the 45-line case needs four keys for its two prompts and the closing wait.
  const Case cases[] = {
      {"", "x", ""},
      {NumberedLines(1, 22), "\r", NumberedLines(1, 22)},
      {NumberedLines(1, 23), "\rx",
       NumberedLines(1, 22) + "\r\n" + kMorePrompt + MoreEraser() + "line 23\r\n"},
      {NumberedLines(1, 50), "sx", NumberedLines(1, 22) + "\r\n" + kMorePrompt + MoreEraser()},
      {NumberedLines(1, 70), "n ",
       NumberedLines(1, 22) + "\r\n" + kMorePrompt + MoreEraser() + NumberedLines(23, 70)},
      {NumberedLines(1, 45), "qC\r ",
       NumberedLines(1, 22) + "\r\n" + kMorePrompt + "\a" + MoreEraser() + NumberedLines(23, 44) +
           "\r\n" + kMorePrompt + MoreEraser() + "line 45\r\n"},
      // Stored bytes go out as they are: no pipe codes rendered, LF-only lines
      // sent with CR LF.
      {"|12red \x1b[1mbold\nplain\r\n", "x", "|12red \x1b[1mbold\r\nplain\r\n"},
  };
  for (const Case& c : cases) {
    DoorTest t;
    Door& door = t.MakeDoor();
    WriteFileBytes("wallnote.hlp", c.file);
    t.devices.keys.Type(c.keys);
    ShowHelp(door);
    EXPECT_EQ(t.Sent(), opening + c.expected + closing) << c.keys;
    EXPECT_TRUE(t.devices.keys.empty()) << c.keys;
  }
}

TEST(HelpTest, LocalKeyEndsTheClosingWait) {
  DoorTest t;
  Door& door = t.MakeDoor();
  WriteFileBytes("wallnote.hlp", "one line\r\n");
  // The length is given because the first byte is NUL, which would otherwise end the string at
  // once.
  t.devices.keys.Local(std::string("\0\x3b", 2));
  ShowHelp(door);
  EXPECT_EQ(t.Sent(), "Help\r\n" + kAnsiClear + Ansi(15, 0) + "one line\r\n" + Ansi(15, 0) +
                          "Press any key to continue...\r\n");
}

}  // namespace
}  // namespace wallnote
