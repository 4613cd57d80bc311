/*
 * Drives the colouring questions with scripted keys and compares the exact bytes sent, the
 * returned prefix and flag, and the message lines. The helpers rebuild the expected prompt piece
 * by piece, so a changed colour or space in the real prompt shows up as a mismatch. Each test
 * types its keys first, then runs the question, then takes what was sent.
 */
#include "board/colouring_step.h"

#include <gtest/gtest.h>

#include "testing/door_fixture.h"

namespace wallnote {
namespace {

using Lines = std::vector<std::string>;

// Filters A, B, C... each with its two codes "0n" and "1n".
FilterTable Filters(int count) {
  // The codes repeat after ten filters: C (n = 2) gets "02" and "12", while O (n = 14) gets "04"
  // and "14".
  FilterTable table;
  for (int n = 0; n < count; ++n) {
    table.filters.push_back(ColourFilter{
        "F" + std::to_string(n), {"0" + std::to_string(n % 10), "1" + std::to_string(n % 10)}});
  }
  return table;
}

// The opening bracket is passed in because the randomize choice puts its padding and bracket in
// the same colour run; the closing bracket is the same for each choice.
std::string Key(const std::string& open, const std::string& key, const std::string& words) {
  return Ansi(10, 0) + open + Ansi(15, 1) + key + Ansi(10, 0) + "]" + Ansi(11, 0) + words;
}

// Follows ShowPrompt step by step, including the line break that is sent before the randomize
// choice and not after it.
std::string Prompt(const std::string& range, bool withRandom) {
  std::string prompt =
      Ansi(11, 0) + "Filter: Use " + Key("[", range, "Filter, ") + Key("[", ".", "None, ");
  if (withRandom) prompt += "\r\n" + Key("            [", "*", "Randomize, ");
  return prompt + Key("[", "$", "Solid or ") + Key("[", "!", "View Filters? ") + Ansi(13, 0);
}

// An ANSI caller's terminal on its own, as the colouring step needs nothing else.
class ColouringStepTest : public ::testing::Test {
 protected:
  // The expected texts contain ANSI colour sequences, so the graphics mode has to be set before a
  // test sends anything.
  ColouringStepTest() { d.terminal.SetGraphicsMode(1); }
  // Flushing first brings queued output to the link. Taking it also empties the link, which lets
  // the looped cases each compare just their own output.
  std::string Sent() {
    d.terminal.Flush();
    return d.link.TakeSent();
  }
  ScopedTempDir dir;
  TestDevices d;
  Lines lines{"one", "two", "three"};
};

TEST_F(ColouringStepTest, PromptAndChoices) {
  struct Case {
    int filterCount;
    bool withRandom;
    const char* keys;
    std::string sent;  // after the prompt
    std::string prefix;
    bool randomize;
    Lines lines;
  };
  // Keys that are not on offer cost one bell each: with fifteen filters "p" lies past O and "*" is
  // refused without withRandom, giving two bells before "." is accepted. With a single filter "b"
  // is already out of range. Filter C alternates its two codes, so the third line starts again at
  // "|02".
  const Case cases[] = {
      {15, false, "p*.", "\a\a", "|15", false, {"one", "two", "three"}},
      {1, false, "b.", "\a", "|15", false, {"one", "two", "three"}},
      {15, false, "c", "Filter C\r\n", "", false, {"|02one", "|12two", "|02three"}},
      {1, true, "b*", "\a", "", true, {"one", "two", "three"}},
      {15, true, "o", "Filter O\r\n", "", false, {"|04one", "|14two", "|04three"}},
  };
  for (const Case& c : cases) {
    d.keys.Type(c.keys);
    lines = {"one", "two", "three"};
    const Colouring result =
        ChooseColouring(d.terminal, Filters(c.filterCount), lines, c.withRandom);
    const std::string range = c.filterCount == 1 ? "A-A" : "A-O";
    EXPECT_EQ(Sent(), Prompt(range, c.withRandom) + c.sent) << c.keys;
    EXPECT_EQ(result.linePrefix, c.prefix) << c.keys;
    EXPECT_EQ(result.randomize, c.randomize) << c.keys;
    EXPECT_EQ(lines, c.lines) << c.keys;
    EXPECT_TRUE(d.keys.empty()) << c.keys;
  }
}

// withRandom is true here to show that an empty table ends the step before even "*" is offered; no
// key is waited for.
TEST_F(ColouringStepTest, NoFiltersAsksNothing) {
  const Colouring result = ChooseColouring(d.terminal, FilterTable{}, lines, true);
  EXPECT_EQ(Sent(), "");
  EXPECT_EQ(result.linePrefix, "");
  EXPECT_FALSE(result.randomize);
  EXPECT_EQ(lines, (Lines{"one", "two", "three"}));
  EXPECT_EQ(d.keys.waits(), 0);
}

TEST_F(ColouringStepTest, ViewingTheListShowsTheWholePromptAgain) {
  FilterTable table;
  table.filters = {ColourFilter{"FIRE", {"04"}}, ColourFilter{"SEA", {"01"}}};
  // The "x" answers the list's pause between the two filters, so it rings no bell; "b" then
  // answers the repeated prompt.
  d.keys.Type("!xb");
  const Colouring result = ChooseColouring(d.terminal, table, lines, false);
  const std::string list =
      "\r\n" + Ansi(11, 0) + "FILTER " + Ansi(15, 0) + "A" + Ansi(11, 0) + ". " + Ansi(14, 0) +
      "FIRE\r\n" + Ansi(4, 0) + "This is a line from a message using the FIRE color filter.\r\n" +
      "\r\n" + Ansi(15, 0) + "Press S to stop or any other key to continue...\r\n" + "\r\n" +
      Ansi(11, 0) + "FILTER " + Ansi(15, 0) + "B" + Ansi(11, 0) + ". " + Ansi(14, 0) + "SEA\r\n" +
      Ansi(1, 0) + "This is a line from a message using the SEA color filter.\r\n";
  EXPECT_EQ(Sent(), Prompt("A-B", false) + "View Filters\r\n" + list + "\r\n" +
                        Prompt("A-B", false) + "Filter B\r\n");
  EXPECT_EQ(result.linePrefix, "");
  EXPECT_EQ(lines, (Lines{"|01one", "|01two", "|01three"}));
}

TEST_F(ColouringStepTest, SolidShowsTheColoursAndAsksForOne) {
  // The "p" is refused by the colour question, whose letters stop at O, and rings the bell that
  // stands before "Color C". The lines stay as typed because a solid colour is returned as a
  // prefix.
  d.keys.Type("$pc");
  const Colouring result = ChooseColouring(d.terminal, Filters(3), lines, false);
  std::string letters;
  for (int c = 1; c <= 15; ++c)
    letters += Ansi(c, 0) + std::string(1, static_cast<char>('A' + c - 1)) + " ";
  EXPECT_EQ(Sent(), Prompt("A-C", false) + "Solid\r\n\r\n" + letters + "\r\n" + Ansi(10, 0) +
                        "\r\nWhich color to use? (A-O) " + Ansi(13, 0) + "\aColor C\r\n");
  EXPECT_EQ(result.linePrefix, "|03");
  EXPECT_FALSE(result.randomize);
  EXPECT_EQ(lines, (Lines{"one", "two", "three"}));
}

TEST_F(ColouringStepTest, SolidLettersGiveTwoDigitColourNumbers) {
  struct Case {
    const char* key;
    const char* prefix;
    const char* echo;
  };
  const Case cases[] = {{"a", "|01", "Color A\r\n"},
                        {"I", "|09", "Color I\r\n"},
                        {"j", "|10", "Color J\r\n"},
                        {"O", "|15", "Color O\r\n"}};
  for (const Case& c : cases) {
    d.keys.Type(c.key);
    EXPECT_EQ(ChooseSolidColour(d.terminal), c.prefix) << c.key;
    EXPECT_TRUE(Sent().ends_with(c.echo)) << c.key;
  }
}

}  // namespace
}  // namespace wallnote
