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

}  // namespace
}  // namespace wallnote
