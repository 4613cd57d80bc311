/*
 * Feeds byte strings to RloginWindowFilter, whole and cut into pieces, since a record may straddle
 * two reads. One test checks what is left once the records are dropped, the other what is held
 * back while a possible start is still undecided.
 */
#include "devices/rlogin_window_filter.h"

#include <gtest/gtest.h>

namespace wallnote {
namespace {

using namespace std::string_literals;

// Twelve bytes: the mark, then 25 rows, 80 columns, 640 and 480 as big-endian pairs; the s suffix
// keeps the zero bytes.
const std::string kRecord = "\xff\xff\x73\x73\x00\x19\x00\x50\x02\x80\x01\xe0"s;

TEST(RloginWindowFilterTest, DropsRecordsWhereverTheyFallHoweverSplit) {
  struct Case {
    std::string bytes;
    std::string keys;
  };
  const Case cases[] = {
      {"abc", "abc"},
      {kRecord, ""},
      {"a" + kRecord + "b", "ab"},
      {kRecord + kRecord + "\r", "\r"},
      // A record's sizes may hold FF FF 73 73 themselves.
      {"\xff\xff\x73\x73\xff\xff\x73\x73\xff\xff\x73\x73"s + "x", "x"},
      // 255 that starts no record is a key like any other.
      {"\xff"s + "a", "\xff"s + "a"},
      {"\xff\xff"s + "a", "\xff\xff"s + "a"},
      {"\xff\xff\x73"s + "a", "\xff\xff\x73"s + "a"},
      {"\xff\xff\xff\x73\x73"s + kRecord.substr(4) + "z", "\xff"s + "z"},
      {"\xff\xff\x73\xff\xff\x73\x73"s + kRecord.substr(4), "\xff\xff\x73"s},
      {"s\xffss"s, "s\xffss"s},
  };
  for (const Case& c : cases) {
    // Piece sizes run from single bytes to the whole string in one call, with a new filter for
    // each so that no held bytes carry over.
    for (std::size_t piece = 1; piece <= c.bytes.size(); ++piece) {
      RloginWindowFilter filter;
      std::string keys;
      for (std::size_t at = 0; at < c.bytes.size(); at += piece) {
        filter.Decode(std::string_view(c.bytes).substr(at, piece), keys);
      }
      EXPECT_EQ(keys, c.keys) << piece;
      EXPECT_EQ(filter.held(), "") << piece;
    }
  }
}

TEST(RloginWindowFilterTest, HoldsAPossibleStartUntilTheNextBytes) {
  RloginWindowFilter filter;
  std::string keys;
  filter.Decode("a\xff\xff\x73"s, keys);
  EXPECT_EQ(keys, "a");
  EXPECT_EQ(filter.held(), "\xff\xff\x73"s);
  filter.Decode("b", keys);
  EXPECT_EQ(keys, "a\xff\xff\x73"s + "b");
}

}  // namespace
}  // namespace wallnote
