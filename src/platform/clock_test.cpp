/*
 * Checks the text form of dates: zero padding, the default and a given separator, and the epoch
 * converted as UTC.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace wallnote {
namespace {

TEST(ClockTest, DateTimeTextPadsEveryFieldAndTakesTheSeparator) {
  const DateTime t{1993, 5, 1, 7, 3, 9};
  EXPECT_EQ(DateTimeText(t), "1993-05-01 07:03:09");
  EXPECT_EQ(DateTimeText(t, 'T'), "1993-05-01T07:03:09");
  EXPECT_EQ(DateTimeText(UtcDateTime(0), 'T'), "1970-01-01T00:00:00");
}

}  // namespace
}  // namespace wallnote
