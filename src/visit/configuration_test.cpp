/*
 * Checks the line rules of wallnote.cfg at two levels: ParseConfiguration on lines held in memory,
 * then the two reading functions on files written for the test. The visit's read must fail on a
 * short file and on a save limit without history, while the shell's read fills gaps with defaults.
 * Fatal cases compare the error's text, which carries both code and location.
 */
#include "visit/configuration.h"

#include <gtest/gtest.h>

#include "platform/failures.h"
#include "testing/fakes.h"
#include "testing/fatal_error_text.h"

namespace wallnote {
namespace {

TEST(ConfigurationTest, ReadsTheFourLines) {
  Configuration config = ParseConfiguration({"ignored", "new.msg", " 100", "20"});
  EXPECT_EQ(config.newMessageFile, "new.msg");
  EXPECT_EQ(config.sysopLevel, 100);
  EXPECT_EQ(config.maxLines, 20);
  EXPECT_EQ(config.inactivityMinutes, 10);
}

TEST(ConfigurationTest, LineCountIsWholeAndNeverNegative) {
  EXPECT_EQ(ParseConfiguration({"", "", "0", "-5"}).maxLines, 0);
  // A tie that gives 10 and not 11, so halves are not simply rounded up.
  EXPECT_EQ(ParseConfiguration({"", "", "0", "10.5"}).maxLines, 10);
  EXPECT_EQ(ParseConfiguration({"", "", "0", "lines"}).maxLines, 0);
}

TEST(ConfigurationTest, SixthLineGivesTheVersionsKept) {
  struct Case {
    std::optional<std::string> line;
    int expected;
  };
  // "0" is a usable count that keeps no versions, while "none" is no number and falls back to 50.
  // Fractions round, so ".9" keeps 1, and text after the number is ignored.
  const Case cases[] = {
      {std::nullopt, 50}, {"", 50},   {"none", 50}, {"-3", 50}, {"0", 0},
      {" 25", 25},        {"7.6", 8}, {"+4", 4},    {".9", 1},  {"1000 versions", 1000},
  };
  for (const Case& c : cases) {
    // Five lines come first so that the row's text lands at index 5, the sixth line; a row without
    // text leaves the file one line short.
    std::vector<std::string> lines = {"", "", "0", "10", "5"};
    if (c.line) lines.push_back(*c.line);
    EXPECT_EQ(ParseConfiguration(lines).versionsKept, c.expected) << c.line.value_or("(missing)");
  }
  EXPECT_EQ(ParseConfiguration({"", "", "0", "10"}).versionsKept, 50);
  EXPECT_EQ(ParseConfiguration({"", "", "0", "10", "5", "12"}).versionsKept, 12);
}

TEST(ConfigurationTest, FifthLineIsTheInactivityLimit) {
  struct Case {
    const char* line;
    int minutes;
  };
  // A number too large is held to 2147483647 here, where a drop file's field would make it fatal.
  const Case cases[] = {
      {"5", 5},
      {" 15", 15},
      {"0", 0},
      {" 0 minutes", 0},
      {"", 10},
      {"   ", 10},
      {"none", 10},
      {"-3", 10},
      {"+7", 7},
      {"2.6", 3},
      {"30x", 30},
      {"99999999999", 2147483647},
      // A negative slip keeps the default even where it rounds to 0, which
      // would turn the limit off.
      {"-0.4", 10},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseConfiguration({"", "new.msg", "100", "20", c.line}).inactivityMinutes, c.minutes)
        << '"' << c.line << '"';
  }
}

TEST(ConfigurationTest, FourAndFiveLineFilesOnDisk) {
  struct Case {
    const char* bytes;
    int maxLines;
    int minutes;
  };
  // The last line counts even without a line end after it, as in the second row. The last row has
  // an empty fifth line, which keeps the default of 10 just as a missing one does.
  const Case cases[] = {
      {"x\r\nnew.msg\r\n100\r\n20\r\n", 20, 10},     {"x\nnew.msg\n100\n20", 20, 10},
      {"x\r\nnew.msg\r\n100\r\n20\r\n3\r\n", 20, 3}, {"x\nnew.msg\n100\n20\n0\nmore\n", 20, 0},
      {"x\nnew.msg\n100\n20\n\n", 20, 10},
  };
  for (const Case& c : cases) {
    ScopedTempDir dir;
    WriteFileBytes("wallnote.cfg", c.bytes);
    Configuration config = ReadConfiguration();
    EXPECT_EQ(config.newMessageFile, "new.msg") << c.bytes;
    EXPECT_EQ(config.maxLines, c.maxLines) << c.bytes;
    EXPECT_EQ(config.inactivityMinutes, c.minutes) << c.bytes;
  }
}

// The shell commands read the file through the same rules, but a missing or
// short file is no failure: every missing line keeps its default.
TEST(ConfigurationTest, ShellReadGivesDefaultsForMissingLines) {
  struct Case {
    const char* bytes;  // nullptr: no file
    int versionsKept;
    int minutes;
  };
  // No file returns the defaults before anything is opened; an empty file is opened, but no line
  // of it is required. In the last row the empty fifth line keeps 10 while the sixth sets the
  // versions to 0.
  const Case cases[] = {
      {nullptr, 50, 10},
      {"", 50, 10},
      {"x\nnew.msg\n", 50, 10},
      {"x\r\nnew.msg\r\n100\r\n20\r\n3\r\n", 50, 3},
      {"x\nnew.msg\n100\n20\n3\n12\n", 12, 3},
      {"x\nnew.msg\n100\n20\n\n0\nmore\n", 0, 10},
  };
  for (const Case& c : cases) {
    ScopedTempDir dir;
    // The row without a file needs a directory that holds no wallnote.cfg, hence a new one for
    // each row.
    if (c.bytes != nullptr) WriteFileBytes("wallnote.cfg", c.bytes);
    const Configuration config = ReadConfigurationOrDefaults();
    EXPECT_EQ(config.versionsKept, c.versionsKept) << (c.bytes ? c.bytes : "(no file)");
    EXPECT_EQ(config.inactivityMinutes, c.minutes) << (c.bytes ? c.bytes : "(no file)");
  }
}

TEST(ConfigurationTest, VisitReadNeedsFourLines) {
  ScopedTempDir dir;
  // Three lines only: the fourth required read fails before any line is parsed.
  WriteFileBytes("wallnote.cfg", "x\nnew.msg\n100\n");
  EXPECT_EQ(FatalErrorText([] { ReadConfiguration(); }), "Error 62 at location 2");
}

TEST(ConfigurationTest, SeventhLineLimitsSavesOnlyWhereHistoryIsKept) {
  struct Case {
    std::vector<std::string> lines;
    int minutes;
  };
  const Case cases[] = {
      {{"", "", "0", "10"}, 0},
      {{"", "", "0", "10", "5", "50", "3"}, 3},
      {{"", "", "0", "10", "5", "50", ""}, 0},
      {{"", "", "0", "10", "5", "50", "-2"}, 0},
      {{"", "", "0", "10", "5", "50", "soon"}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseConfiguration(c.lines).saveIntervalMinutes, c.minutes);

  ScopedTempDir dir;
  WriteFileBytes("wallnote.cfg", "x\r\nnew.msg\r\n100\r\n20\r\n10\r\n0\r\n0\r\n");
  EXPECT_EQ(ReadConfiguration().saveIntervalMinutes, 0);
  WriteFileBytes("wallnote.cfg", "x\r\nnew.msg\r\n100\r\n20\r\n10\r\n0\r\n5\r\n");
  EXPECT_EQ(FatalErrorText([] { ReadConfiguration(); }), "Error 5 at location 23")
      << "a limit on saves with no history was taken";
}

}  // namespace
}  // namespace wallnote
