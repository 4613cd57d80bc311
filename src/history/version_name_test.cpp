/*
 * Checks that version names come back unchanged from formatting and parsing, and that near misses
 * are refused.
 */
#include "history/version_name.h"

#include <gtest/gtest.h>

#include "platform/clock.h"

namespace wallnote {
namespace {

TEST(VersionNameTest, NamesSlotNumberAndUtcTimeAndReadsThemBack) {
  const std::int64_t kept = UnixTimeOfUtc(DateTime{2026, 12, 22, 9, 53, 2});
  struct Case {
    VersionName version;
    const char* name;
  };
  // These cover a digit and a letter as slot id, the epoch itself as the moment, and a number of
  // eight digits, which the padding to six leaves whole.
  const Case cases[] = {
      {{'5', 12, kept}, "wallnote.an5.000012.20261222T095302Z"},
      {{'Z', 1, 0}, "wallnote.anZ.000001.19700101T000000Z"},
      {{'0', 12345678, kept}, "wallnote.an0.12345678.20261222T095302Z"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatVersionName(c.version), c.name);
    std::optional<VersionName> parsed = ParseVersionName(c.name);
    // An ASSERT and not an EXPECT, because the lines below read through the optional.
    ASSERT_TRUE(parsed) << c.name;
    EXPECT_EQ(parsed->slotId, c.version.slotId);
    EXPECT_EQ(parsed->number, c.version.number);
    EXPECT_EQ(parsed->keptAt, c.version.keptAt);
  }
}

TEST(VersionNameTest, OtherNamesAreNoVersions) {
  // The number 1x fails the digit test, while 0000012 reads as 12 and is refused only because
  // formatting gives 000012. With .tmp at the end the stamp is longer than 16 characters.
  for (const char* name :
       {"", ".", "..", "wallnote.an5", "wallnote.an5.12", "wallnote.ana.1.20261222T095302Z",
        "wallnote.an5..20261222T095302Z", "wallnote.an5.1x.20261222T095302Z",
        "wallnote.an5.1.20261222T095302", "wallnote.an5.1.20261222T095302Z.tmp",
        ".version.123.abcd.tmp", "notes.txt",
        // Not as the door writes them: a month that does not exist, an hour
        // past the day's, a number with a zero too many, one too long.
        "wallnote.an5.000001.20269922T095302Z", "wallnote.an5.000001.20261222T256302Z",
        "wallnote.an5.0000012.20261222T095302Z", "wallnote.an5.1234567890123456.20261222T095302Z",
        "wallnote.an5.12.20261222T095302Z"}) {
    EXPECT_FALSE(ParseVersionName(name)) << name;
  }
}

}  // namespace
}  // namespace wallnote
