/*
 * Drives a Terminal through in-memory devices and checks both sides of its work: the bytes the
 * caller's line receives and what the local console shows. Keys come from a script that delivers
 * them while the terminal waits, whereas bytes put on the link beforehand stand for type-ahead. A
 * test scripts its keys first, then calls the prompt or input method, then compares the output
 * taken since the last check. Expected strings are mostly spelled out byte by byte, so a change in
 * echo, bell or line ending shows up as a failed comparison.
 */
#include "terminal/terminal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "testing/door_fixture.h"

namespace wallnote {
namespace {

using namespace std::string_literals;

class TerminalTest : public ::testing::Test {
 protected:
  // Mode 1 is the one in which colour sequences reach the caller, so the tests start from it
  // unless they set another.
  TerminalTest() { d.terminal.SetGraphicsMode(1); }
  // Flushes first, because output may still be held in the terminal, then takes it: a second call
  // returns only what was sent after the first.
  std::string Sent() {
    d.terminal.Flush();
    return d.link.TakeSent();
  }
  TestDevices d;
  // Bound to a member of d, so it must stay declared after d.
  Terminal& t = d.terminal;
};

// The expected numbers are not the colour numbers plus 30 or 40: colour 1 on 4 gives 34;41, with
// red and blue trading places. Foregrounds below 8 carry "0;", which also ends an earlier bold;
// from 8 up, bold goes out as a sequence of its own and the colour is taken modulo 8. Out-of-range
// pairs such as 16 on 9 or -1 on -1 come out as 15 on 0.
TEST_F(TerminalTest, SetColorSendsTheSequenceForEveryColour) {
  struct Case {
    int fg, bg;
    std::string expected;
  };
  const Case cases[] = {
      {7, 0, "\x1b[0;37;40m"},        {0, 0, "\x1b[0;30;40m"},       {1, 4, "\x1b[0;34;41m"},
      {6, 3, "\x1b[0;33;46m"},        {8, 0, "\x1b[1m\x1b[30;40m"},  {15, 1, "\x1b[1m\x1b[37;44m"},
      {11, 0, "\x1b[1m\x1b[36;40m"},  {12, 7, "\x1b[1m\x1b[31;47m"}, {16, 9, "\x1b[1m\x1b[37;40m"},
      {-1, -1, "\x1b[1m\x1b[37;40m"},
  };
  for (const Case& c : cases) {
    t.SetColor(c.fg, c.bg);
    EXPECT_EQ(Sent(), c.expected) << c.fg << "," << c.bg;
  }
}

// The terminal does not skip a colour that is already set; output compared byte for byte elsewhere
// relies on each call sending its sequence.
TEST_F(TerminalTest, SetColorRepeatsTheSequenceWhenNothingChanged) {
  t.SetColor(13, 0);
  t.SetColor(13, 0);
  EXPECT_EQ(Sent(), Ansi(13, 0) + Ansi(13, 0));
}

TEST_F(TerminalTest, GraphicsModeDecidesWhatColourAndClearingSend) {
  struct Case {
    double mode;
    std::string clear;
    bool colour;
  };
  // Only mode 1 sends colour. Mode 0 replaces the clear with two line ends, and mode 2 sends
  // nothing for either call.
  const Case cases[] = {{1, kAnsiClear, true}, {0, "\r\n\r\n", false}, {2, "", false}};
  for (const Case& c : cases) {
    t.SetGraphicsMode(c.mode);
    t.ClearScreen();
    EXPECT_EQ(Sent(), c.clear) << c.mode;
    t.SetColor(12, 0);
    EXPECT_EQ(Sent().empty(), !c.colour) << c.mode;
    d.console.Write("x");
    EXPECT_EQ(d.console.Foreground(0, 0), 12) << "local colours change in every mode";
  }
}

TEST_F(TerminalTest, LinesEndInCrLfAndTextDoesNot) {
  t.SendText("Hello ");
  t.SendLine("world");
  // An empty line still sends its CR LF, which is why two of them end the expected output.
  t.SendLine("");
  EXPECT_EQ(Sent(), "Hello world\r\n\r\n");
  EXPECT_EQ(d.console.Row(0), "Hello world");
}

TEST(CenteringTest, CountsBlanksForTheTextLength) {
  struct Case {
    std::size_t length;
    int blanks;
  };
  // The count is half of 80 minus the length, rounded down: 5 gives 75 / 2 = 37 and 79 gives 0.
  // Lengths beyond 80 also give 0, never a negative or wrapped count.
  const Case cases[] = {{0, 40}, {5, 37}, {33, 23}, {78, 1}, {79, 0}, {80, 0}, {200, 0}};
  for (const Case& c : cases) EXPECT_EQ(CenteringCount(c.length), c.blanks) << c.length;
  // The colour code counts as text here: five characters give 37 blanks, where the two visible
  // ones alone would give 39.
  EXPECT_EQ(Center("|12Hi"), std::string(37, ' ') + "|12Hi");
}

TEST_F(TerminalTest, CenterLineSendsBlanksTextAndLineEnd) {
  t.CenterLine("");
  EXPECT_EQ(Sent(), std::string(40, ' ') + "\r\n");
  t.CenterLine("Hello");
  EXPECT_EQ(Sent(), std::string(37, ' ') + "Hello\r\n");
}

TEST_F(TerminalTest, BackspaceErasesOnBothScreens) {
  t.SendText("ab");
  t.Backspace();
  // BS only moves the cursor on most terminals, so the character is overwritten with a blank and
  // the cursor moved back again.
  EXPECT_EQ(Sent(), "ab\b \b");
  EXPECT_EQ(d.console.Row(0), "a");
  EXPECT_EQ(d.console.cursorColumn(), 1);
}

TEST_F(TerminalTest, GetKeyDropsTypeAheadButKeepsWhatArrivesDuringTheWait) {
  // Already on the line before GetKey starts, so it is thrown away; the scripted "x" comes only
  // once the wait has begun.
  d.link.Arrive("typed ahead");
  d.keys.Caller("x");
  t.SendText("Prompt? ");
  EXPECT_EQ(t.GetKey(), "x");
  EXPECT_EQ(Sent(), "Prompt? ");
  EXPECT_EQ(d.link.outputFlushes(), 2) << "the prompt is written out before the wait";
}

TEST_F(TerminalTest, LocalKeyWinsOverTheCaller) {
  // Scripted keys are delivered in order, so the caller's key answers the first call although a
  // local one is next in the script.
  d.keys.Caller("c");
  d.keys.Local("L");
  EXPECT_EQ(t.GetKey(), "c");
  d.console.Press("L");
  d.link.Arrive("c");
  EXPECT_EQ(t.GetKey(), "L") << "the local keyboard is looked at first";
}

TEST_F(TerminalTest, EnterFromTelnetCountsOnce) {
  // CR LF and CR NUL are one Enter; the second byte never rings the bell.
  d.keys.Type("ab").Caller("\r").Caller("\n").Caller("c").Caller("\r\0"s).Caller("\r");
  EXPECT_EQ(t.InputLine(10, InputMode::kPlain), "ab");
  EXPECT_EQ(t.InputLine(10, InputMode::kPlain), "c");
  EXPECT_EQ(Sent(), "ab\r\nc\r\n");
  EXPECT_EQ(t.WaitForChoice("\r"), '\r');
}

// nc and other raw clients send a lone LF for Enter: it ends a line and
// answers a prompt exactly as CR does, never with the bell.
TEST_F(TerminalTest, ALoneLfIsEnterEverywhere) {
  // The four LFs end "one", end "two", give an empty line and answer WaitForChoice, which reports
  // Enter as CR. That last one echoes nothing, so the closing CR LF in the output belongs to the
  // empty line.
  d.keys.Caller("one\n").Type("tw").Caller("o\n").Caller("\n").Caller("\n");
  EXPECT_EQ(t.InputLine(10, InputMode::kPlain), "one");
  EXPECT_EQ(t.InputLine(10, InputMode::kPlain), "two");
  EXPECT_EQ(t.InputLine(10, InputMode::kPlain), "");
  EXPECT_EQ(t.WaitForChoice("\r"), '\r');
  EXPECT_EQ(Sent(), "one\r\ntwo\r\n\r\n");
  d.keys.Caller("\n");
  EXPECT_TRUE(t.AskYesNo(true));
  EXPECT_EQ(Sent(), "\x1b[1m\x1b[36;40m[Yes] \x1b[1m\x1b[35;40mYes\r\n");
}

// A key sent within the pause after a lone ESC ends it: the ESC is refused
// with the bell and that key answers the same prompt, at every single-key
// prompt (it used to be dropped as type-ahead along with the bell).
TEST_F(TerminalTest, AKeyRightAfterALoneEscIsNotLost) {
  d.keys.Caller("\x1b").Caller("y");
  EXPECT_EQ(t.WaitForChoice("Y"), 'Y');
  EXPECT_EQ(Sent(), "\a");
  // The unfinished sequence is refused as a whole with a single bell, not one for each of its
  // bytes, and the CR then answers.
  d.keys.Caller("\x1b").Caller("[1;").Caller("\r");
  EXPECT_EQ(t.WaitForChoice("\r"), '\r') << "a sequence cut off keeps its byte too";
  EXPECT_EQ(Sent(), "\a");
  // The bell lands after the answer's colour is set and before "No", because the prompt is already
  // out when the ESC is refused.
  d.keys.Caller("\x1b").Caller("\r\n");
  EXPECT_FALSE(t.AskYesNo(false));
  EXPECT_EQ(Sent(), "\x1b[1m\x1b[36;40m[No] \x1b[1m\x1b[35;40m\aNo\r\n");
}

// Where any key is taken, a caller's arrow is a key (other than S), and a
// lone ESC stays the ESC key once nothing follows it.
TEST_F(TerminalTest, GetKeyTakesACallerSequenceAsOneKey) {
  d.keys.Caller("\x1b[A");
  EXPECT_EQ(t.GetKey(), kKeyWithoutCharacter);
  // The same holds when the sequence comes a byte at a time: its parts are gathered into one key.
  d.keys.Type("\x1b[11~");
  EXPECT_EQ(t.GetKey(), kKeyWithoutCharacter);
  d.keys.Caller("\x1b").Silence();
  EXPECT_EQ(t.GetKey(), "\x1b");
  // The local keyboard still goes first while a caller's sequence waits.
  d.keys.Caller("\x1b[").Local("L").Caller("Bz");
  EXPECT_EQ(t.GetKey(), "L");
  EXPECT_EQ(t.GetKey(), "z") << "the sequence under way was type-ahead";
}

// Each mode's echo, limits and refusals, as the caller receives them and as
// the local screen shows them. Most terminals send DEL for Backspace: it
// erases exactly as BS does, in every mode, and rings on an empty line.
TEST_F(TerminalTest, InputLineEchoesErasesAndRefusesByMode) {
  // The limit is a length for plain and masked input. In digits mode it is the highest value and
  // is also applied as a length: with limit 1, the 0 of "10" breaks both and rings twice, while
  // with 255 the 6 of "2556" breaks only the value and rings once.
  struct Case {
    const char* name;
    InputMode mode;
    int limit;
    std::function<void(ScriptedKeyWait&)> keys;
    std::string line;
    std::string sent;
    std::string localRow;
  };
  const Case cases[] = {
      {"characters sent together", InputMode::kPlain, 78,
       [](ScriptedKeyWait& k) { k.Caller("Hello there\r"); }, "Hello there", "Hello there\r\n",
       "Hello there"},
      {"plain line at its length, then erased", InputMode::kPlain, 10,
       [](ScriptedKeyWait& k) { k.Type("0123456789X\b\r"); }, "012345678", "0123456789\a\b \b\r\n",
       "012345678"},
      {"control keys and keys without a character", InputMode::kPlain, 10,
       [](ScriptedKeyWait& k) {
         // Six refusals, six bells: BS on an empty line, ESC, tab, a local key without a
         // character, an arrow and 0x1A. The byte 0xFF is an ordinary character and is stored.
         k.Caller("\b").Caller("\x1b").Caller("\t").Local("\0;"s);
         k.Caller("\x1b[A").Caller("\x1a").Caller("\xff").Caller("\r");
       },
       "\xff", "\a\a\a\a\a\a\xff\r\n", "\xff"},
      {"DEL erases", InputMode::kPlain, 20,
       [](ScriptedKeyWait& k) { k.Type("Hello wurld\x7f\x7f\x7f\x7forld\r"); }, "Hello world",
       "Hello wurld\b \b\b \b\b \b\b \borld\r\n", "Hello world"},
      {"DEL on an empty line", InputMode::kPlain, 20,
       [](ScriptedKeyWait& k) {
         // The literal is split because a hex escape takes in every hex digit after it: "\x7fa"
         // would be read as one escape.
         k.Type(
             "\x7f"
             "a\x7f\x7f\r");
       },
       "", "\aa\b \b\a\r\n", ""},
      {"masked, BS erases", InputMode::kMasked, 10,
       [](ScriptedKeyWait& k) { k.Type("se\bcret\r"); }, "scret",
       "\xFE\xFE\b \b\xFE\xFE\xFE\xFE\r\n", "\xFE\xFE\xFE\xFE\xFE"},
      {"masked, DEL erases", InputMode::kMasked, 20,
       [](ScriptedKeyWait& k) { k.Type("secrex\x7ft\r"); }, "secret",
       "\xfe\xfe\xfe\xfe\xfe\xfe\b \b\xfe\r\n", "\xfe\xfe\xfe\xfe\xfe\xfe"},
      {"digits up to the value", InputMode::kDigits, 255,
       [](ScriptedKeyWait& k) { k.Type("2556a\r"); }, "255", "255\a\a\r\n", "255"},
      {"digits keep leading zeros", InputMode::kDigits, 255,
       [](ScriptedKeyWait& k) { k.Type("007\r"); }, "007", "007\r\n", "007"},
      {"digits, value and length both over", InputMode::kDigits, 1,
       [](ScriptedKeyWait& k) { k.Type("10\r"); }, "1", "1\a\a\r\n", "1"},
      {"digits, DEL erases", InputMode::kDigits, 255,
       [](ScriptedKeyWait& k) {
         // Split for the same reason, here before the 5. DEL turns 26 into 2, and 5 then makes 25,
         // within the limit.
         k.Type(
             "26\x7f"
             "5\r");
       },
       "25", "26\b \b5\r\n", "25"},
  };
  for (const Case& c : cases) {
    // Fresh devices for each case, so that row 0, the bell count and unread keys do not carry over
    // from the one before.
    TestDevices devices;
    devices.terminal.SetGraphicsMode(1);
    // None of the expected lines contains this text, so each case also checks that InputLine drops
    // type-ahead.
    devices.link.Arrive("typed ahead");
    c.keys(devices.keys);
    EXPECT_EQ(devices.terminal.InputLine(c.limit, c.mode), c.line) << c.name;
    devices.terminal.Flush();
    EXPECT_EQ(devices.link.TakeSent(), c.sent) << c.name;
    EXPECT_EQ(devices.console.Row(0), c.localRow) << c.name;
    // Every BEL sent to the caller must also have rung once on the local console.
    EXPECT_EQ(devices.console.bells(), std::count(c.sent.begin(), c.sent.end(), '\a')) << c.name;
  }
}

TEST_F(TerminalTest, WaitForChoiceUpperCasesAndRingsForOthers) {
  // The "x" and the local key without a character ring once each; "n" matches "N" after
  // upper-casing. The accepted key is not echoed, so only two bells are sent.
  d.keys.Type("x").Local("\0H"s).Caller("n");
  EXPECT_EQ(t.WaitForChoice("YN\r"), 'N');
  EXPECT_EQ(Sent(), "\a\a");
}

TEST_F(TerminalTest, AskYesNoTakesTheDefaultOnEnter) {
  struct Case {
    bool defaultYes;
    std::string keys;
    bool answer;
    std::string echo;
  };
  const Case cases[] = {
      {true, "\r", true, "Yes"},  {true, "n", false, "No"},  {true, "y", true, "Yes"},
      {false, "\r", false, "No"}, {false, "y", true, "Yes"}, {false, "N", false, "No"},
  };
  for (const Case& c : cases) {
    d.keys.Type(c.keys);
    EXPECT_EQ(t.AskYesNo(c.defaultYes), c.answer);
    EXPECT_EQ(Sent(),
              Ansi(11, 0) + (c.defaultYes ? "[Yes] " : "[No] ") + Ansi(13, 0) + c.echo + "\r\n");
  }
  // A key that is neither Y, N nor Enter rings and the prompt goes on waiting; the "y" then
  // overrides the default of No.
  d.keys.Type("xy");
  EXPECT_TRUE(t.AskYesNo(false));
  EXPECT_EQ(Sent(), Ansi(11, 0) + "[No] " + Ansi(13, 0) + "\aYes\r\n");
}

TEST_F(TerminalTest, DisplayFilePicksAnsOrAscByGraphicsMode) {
  ScopedTempDir dir;
  WriteFileBytes("menu.ans", "\x1b[1mANSI\r\nart");
  WriteFileBytes("menu.asc", "plain\n");
  // Mode 2 gets the .ans file although SetColor sends nothing in that mode.
  t.SetGraphicsMode(2);
  t.DisplayFile("menu");
  EXPECT_EQ(Sent(), "\x1b[1mANSI\r\nart\r\n");
  t.SetGraphicsMode(0);
  t.DisplayFile("menu");
  // The file's bare LF reaches the caller as CR LF. In the .ans file above, the unfinished last
  // line "art" is given a line end as well.
  EXPECT_EQ(Sent(), "plain\r\n");
}

}  // namespace
}  // namespace wallnote
