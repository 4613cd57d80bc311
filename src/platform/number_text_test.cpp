#include "platform/number_text.h"

#include <gtest/gtest.h>

namespace wallnote {
namespace {

TEST(ReadNumberTest, ReadsTheNumberAtTheStart) {
  struct Case {
    std::string text;
    double value;
  };
  const Case cases[] = {
      {"", 0},
      {"abc", 0},
      {"  42", 42},
      {"2400 BAUD", 2400},
      {"-7x", -7},
      {"+3", 3},
      {".5", 0.5},
      {"1.", 1},
      {"1.2.3", 1.2},
      {" 7", 7},
      {"12", 12},
      {"|1", 0},
      {"-", 0},
      {"115200", 115200},
      // Only spaces are blanks; a tab is some other character.
      {"\t5", 0},
      // A fraction far longer than a double can hold stays a fraction.
      {"0." + std::string(400, '0') + "5", 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(ReadNumber(c.text), c.value) << c.text;
}

TEST(NearestIntegerTest, RoundsHalvesToEvenAndClamps) {
  EXPECT_EQ(NearestInteger(2.5), 2);
  EXPECT_EQ(NearestInteger(3.5), 4);
  EXPECT_EQ(NearestInteger(-0.5), 0);
  EXPECT_EQ(NearestInteger(0.6), 1);
  EXPECT_EQ(NearestInteger(1e12), 2147483647);
  EXPECT_EQ(NearestInteger(-1e12), -2147483647 - 1);
}

}  // namespace
}  // namespace wallnote
