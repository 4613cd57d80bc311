/*
 * Feeds lines of wallnote.cfg straight to the parsers, with no file on disk, and checks the values
 * that come out.
 */
#include "door/configuration.h"

#include <gtest/gtest.h>

namespace wallnote {
namespace {

TEST(ConfigurationTest, ReadsTheFourLines) {
  Configuration config = ParseConfiguration({"ignored", "new.msg", " 100", "20"});
  EXPECT_EQ(config.newMessageFile, "new.msg");
  EXPECT_EQ(config.sysopLevel, 100);
  EXPECT_EQ(config.maxLines, 20);
}

TEST(ConfigurationTest, LineCountIsWholeAndNeverNegative) {
  EXPECT_EQ(ParseConfiguration({"", "", "0", "-5"}).maxLines, 0);
  EXPECT_EQ(ParseConfiguration({"", "", "0", "10.5"}).maxLines, 10);
  EXPECT_EQ(ParseConfiguration({"", "", "0", "lines"}).maxLines, 0);
}

TEST(ConfigurationTest, SixthLineGivesTheVersionsKept) {
  struct Case {
    std::optional<std::string> line;
    int expected;
  };
  // 7.6 gives 8, so a fraction is rounded, not cut off; 0 is kept, while a negative value falls
  // back to 50.
  const Case cases[] = {
      {std::nullopt, 50}, {"", 50},   {"none", 50}, {"-3", 50}, {"0", 0},
      {" 25", 25},        {"7.6", 8}, {"+4", 4},    {".9", 1},  {"1000 versions", 1000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseVersionsKept(c.line), c.expected) << c.line.value_or("(missing)");
  }
  // Four lines leave the default in place; in the longer list the 5 is the inactivity limit and
  // the 12 is the sixth line.
  EXPECT_EQ(ParseConfiguration({"", "", "0", "10"}).versionsKept, 50);
  EXPECT_EQ(ParseConfiguration({"", "", "0", "10", "5", "12"}).versionsKept, 12);
}

}  // namespace
}  // namespace wallnote
