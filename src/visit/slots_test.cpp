/*
 * Checks both ends of the digits (1 and 10) and letters (11 and 36), and that a lower-case letter
 * gives 0.
 */
#include "visit/slots.h"

#include <gtest/gtest.h>

namespace wallnote {
namespace {

TEST(SlotsTest, NumbersIdsAndFileNames) {
  EXPECT_EQ(SlotNumber('0'), 1);
  EXPECT_EQ(SlotNumber('9'), 10);
  EXPECT_EQ(SlotNumber('A'), 11);
  EXPECT_EQ(SlotNumber('Z'), 36);
  EXPECT_EQ(SlotNumber('a'), 0);
  EXPECT_EQ(SlotNumber('!'), 0);
  EXPECT_EQ(SlotId(1), '0');
  EXPECT_EQ(SlotId(36), 'Z');
  EXPECT_EQ(MessageFileName('Z'), "wallnote.anZ");
  EXPECT_EQ(MessageFileName('0'), "wallnote.an0");
}

}  // namespace
}  // namespace wallnote
