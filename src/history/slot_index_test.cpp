/*
 * Pins down the text form of a slot's index by comparing exact strings with the values they stand
 * for, in both directions. Single lines come first, then whole files, the fixed-width header, and
 * files holding gone or unfinished lines. The cases show which input is refused outright and which
 * is merely skipped, a difference a reader of the index depends on: a refused file gives no list,
 * while a skipped line just leaves a shorter one.
 */
#include "history/slot_index.h"

#include <gtest/gtest.h>

#include "platform/clock.h"

namespace wallnote {
namespace {

// The lines below write this instant as 20261222T095302Z; cases with time 0 give 19700101T000000Z.
const std::int64_t kKept = UnixTimeOfUtc(DateTime{2026, 12, 22, 9, 53, 2});

TEST(SlotIndexTest, ALineNamesSlotNumberTimeSizeKindAndAuthorAndReadsBack) {
  struct Case {
    IndexedVersion version;
    const char* line;
  };
  // The author runs to the end of the line unaltered. After "global" come three spaces: one
  // separates the fields and two belong to the author, whose trailing space is kept as well.
  // Control and non-ASCII bytes also pass through as they are.
  const Case cases[] = {
      {{{'5', 12, kKept}, 842, VersionKind::kEdit, "JOHN SMITH"},
       "5 12 20261222T095302Z 842 edit JOHN SMITH"},
      {{{'Z', 1, 0}, 0, VersionKind::kCreation, ""}, "Z 1 19700101T000000Z 0 creation"},
      {{{'0', 1234567, kKept}, 7, VersionKind::kGlobal, "  SPACED  OUT "},
       "0 1234567 20261222T095302Z 7 global   SPACED  OUT "},
      {{{'A', 3, kKept}, 9, VersionKind::kInitialization, "X"},
       "A 3 20261222T095302Z 9 initialization X"},
      {{{'B', 4, kKept}, 9, VersionKind::kRestore, "\x01\xff\r"},
       "B 4 20261222T095302Z 9 restore \x01\xff\r"},
      {{{'C', 5, kKept}, 9, VersionKind::kClear, "SYSOP"}, "C 5 20261222T095302Z 9 clear SYSOP"},
      {{{'D', 6, kKept}, 9, VersionKind::kUnknown, "OLD"}, "D 6 20261222T095302Z 9 unknown OLD"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatIndexLine(c.version), c.line);
    const std::optional<IndexedVersion> parsed = ParseIndexLine(c.line);
    ASSERT_TRUE(parsed) << c.line;
    EXPECT_EQ(parsed->name.slotId, c.version.name.slotId) << c.line;
    EXPECT_EQ(parsed->name.number, c.version.name.number) << c.line;
    EXPECT_EQ(parsed->name.keptAt, c.version.name.keptAt) << c.line;
    EXPECT_EQ(parsed->size, c.version.size) << c.line;
    EXPECT_EQ(parsed->kind, c.version.kind) << c.line;
    EXPECT_EQ(parsed->author, c.version.author) << c.line;
  }
}

TEST(SlotIndexTest, OtherLinesAreNoVersions) {
  // A version without an author ends right after its kind, so a trailing space there is refused,
  // as is a doubled space between fields. A line that can be read therefore has just one spelling.
  for (const char* line :
       {"", "5", "5 12", "5 12 20261222T095302Z 842", "5 12 20261222T095302Z 842 ",
        "5 12 20261222T095302Z 842 edit ", "5 12 20261222T095302Z 842 edited JOHN",
        "55 12 20261222T095302Z 1 edit", "5 x 20261222T095302Z 1 edit",
        "5 12 20261222T0953Z 1 edit", "5 12 20261222T095302Z -1 edit",
        "5  12 20261222T095302Z 1 edit", "5 12 20261222T095302Z 1 edit A\nB"}) {
    EXPECT_FALSE(ParseIndexLine(line)) << line;
  }
}

TEST(SlotIndexTest, AFileIsOneLineAVersionEndedByLfAndAnythingElseIsNoIndex) {
  const std::vector<IndexedVersion> versions = {
      {{'7', 1, 0}, 10, VersionKind::kCreation, "BBS"},
      {{'7', 2, kKept}, 20, VersionKind::kEdit, "ANN"},
  };
  const std::string file = FormatSlotIndex(versions);
  EXPECT_EQ(file, "7 1 19700101T000000Z 10 creation BBS\n7 2 20261222T095302Z 20 edit ANN\n");
  const auto parsed = ParseSlotIndex(file, '7');
  ASSERT_TRUE(parsed);
  ASSERT_EQ(parsed->size(), 2u);
  EXPECT_EQ((*parsed)[1].author, "ANN");
  // An empty file is a valid index of no versions: the result holds an empty list, unlike the
  // refusals below, which hold nothing.
  EXPECT_EQ(ParseSlotIndex("", '7')->size(), 0u);
  EXPECT_FALSE(ParseSlotIndex(file, '8')) << "another slot's lines";
  EXPECT_FALSE(ParseSlotIndex("junk\n" + file, '7')) << "a line that is no version";
  EXPECT_EQ(SlotIndexFileName('7'), "index.7");
}

TEST(SlotIndexTest, TheHeaderIsFourNumbersOfFifteenDigitsAndAnythingElseIsNoHeader) {
  // The 66 bytes are the mark and its space (2), four numbers of 15 digits (60), the three spaces
  // between them and the LF.
  const std::string line = "# 000000000000500 000000000000003 000000000000612 000000000000611\n";
  EXPECT_EQ(FormatIndexHeader({500, 3, 612, 611}), line);
  EXPECT_EQ(line.size(), kIndexHeaderSize);
  const std::optional<IndexHeader> header = ParseIndexHeader(line.substr(0, line.size() - 1));
  ASSERT_TRUE(header);
  EXPECT_EQ(header->versions, 500);
  EXPECT_EQ(header->gone, 3);
  EXPECT_EQ(header->newest, 612);
  EXPECT_EQ(header->spared, 611);
  // The largest value that fits 15 digits still leaves the length unchanged, which overwriting the
  // line in place relies on.
  EXPECT_EQ(FormatIndexHeader({0, 0, 999'999'999'999'999, 1}),
            "# 000000000000000 000000000000000 999999999999999 000000000000001\n");
  // Several of these have the right length, 65 without the LF, and fail on one character alone: a
  // letter among the digits, a space for the mark, or a second space that leaves the last number
  // 14 digits.
  for (const char* other : {"# 500 3 612 611", "#", "",
                            "# 000000000000500 000000000000003 000000000000612 00000000000061x",
                            "# 000000000000500 000000000000003 000000000000612  00000000000061",
                            "  000000000000500 000000000000003 000000000000612 000000000000611",
                            "# 000000000000500 000000000000003 000000000000612 0000000000006111"}) {
    EXPECT_FALSE(ParseIndexHeader(other)) << other;
  }
  const auto parsed = ParseSlotIndex(line + "7 2 20261222T095302Z 20 edit ANN\n", '7');
  ASSERT_TRUE(parsed);
  ASSERT_EQ(parsed->size(), 1u);
  EXPECT_EQ((*parsed)[0].author, "ANN");
}

TEST(SlotIndexTest, GoneLinesAndALastLineWithoutItsLfAreLeftOut) {
  const std::string first = "7 1 19700101T000000Z 10 creation BBS\n";
  const std::string second = "7 2 20261222T095302Z 20 edit ANN\n";
  const std::string third = "7 3 20261222T095302Z 30 edit BOB\n";
  const std::string gone = "- 1 19700101T000000Z 10 creation BBS\n";
  struct Case {
    std::string file;
    std::vector<std::int64_t> numbers;
  };
  // What follows the mark and its space is not examined, so "- 5 junk" is skipped and does not
  // spoil the file. In the fifth case the third line stops right after its time. In the sixth only
  // the LF is lacking, yet version 2 is left out, because an author cut short would look just as
  // complete.
  const Case cases[] = {
      {first + second, {1, 2}},
      {gone + second, {2}},
      {"- \n" + second + "- 5 junk\n", {2}},
      {first + second + third.substr(0, 20), {1, 2}},
      {first + second.substr(0, second.size() - 1), {1}},
      {gone, {}},
  };
  for (const Case& c : cases) {
    const auto parsed = ParseSlotIndex(c.file, '7');
    ASSERT_TRUE(parsed) << c.file;
    std::vector<std::int64_t> numbers;
    for (const IndexedVersion& v : *parsed) numbers.push_back(v.name.number);
    EXPECT_EQ(numbers, c.numbers) << c.file;
  }
  // The mark counts only with a space after it. Without one the line is neither gone nor a
  // version, and the whole file is refused.
  EXPECT_FALSE(ParseSlotIndex("-- 1 19700101T000000Z 10 creation BBS\n", '7'));
  EXPECT_FALSE(ParseSlotIndex("-\n", '7'));
}

}  // namespace
}  // namespace wallnote
