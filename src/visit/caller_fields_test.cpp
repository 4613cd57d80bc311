/*
 * Checks the caller field rules one function at a time, mostly from tables whose rows pair an
 * input with the value expected. The loops stream the input into the failure message, so a broken
 * row names itself. Numbers out of range are expected as thrown FatalErrors, and for a speed the
 * error's text is compared too.
 */
#include "visit/caller_fields.h"

#include <gtest/gtest.h>

#include "platform/failures.h"
#include "testing/fatal_error_text.h"

namespace wallnote {
namespace {

TEST(CallerFieldsTest, TitleCaseMakesTheDisplayName) {
  struct Case {
    const char* in;
    const char* out;
  };
  // In "A  B" the first blank copies the second one as the character it protects, so the B is
  // lowered. "BBS" alone has no blank before it and misses the " Bbs" ending, and "BBS BBS" has
  // only its last word restored.
  const Case cases[] = {
      {"THE LAKESIDE BBS", "The Lakeside BBS"},
      {"NORTH STAR", "North Star"},
      {"A  B", "A  b"},
      {"BBS", "Bbs"},
      {"LAKESIDE BBS", "Lakeside BBS"},
      {"", ""},
      {"X ", "X "},
      {"BBS BBS", "Bbs BBS"},
  };
  for (const Case& c : cases) EXPECT_EQ(TitleCase(c.in), c.out) << c.in;
}

// What Linux BBSes write for the time left (DORINFO's line 12): Synchronet the minutes left (32767
// for no limit), ENiGMA 546 always, IcyBoard the city.
TEST(CallerFieldsTest, TimeLeftLine) {
  struct Case {
    const char* line;
    int minutes;
  };
  // The fourteen nines cannot overflow the int: the running value passes 32766 at the fifth digit
  // and the function returns 0 there. A sign is not a digit, so "+30" gives 0 as well.
  const Case cases[] = {
      {"1", 1},     {"45", 45},       {" 60 ", 60},      {"\t30", 30},    {"0045", 45},
      {"546", 546}, {"32766", 32766}, {"32767", 0},      {"32768", 0},    {"99999999999999", 0},
      {"0", 0},     {"-1", 0},        {"-45", 0},        {"", 0},         {"   ", 0},
      {"12.5", 0},  {"+30", 0},       {"AUSTIN, TX", 0}, {"29 PALMS", 0}, {"60 MIN", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseTimeLeftLine(c.line), c.minutes) << '"' << c.line << '"';
  }
}

TEST(CallerFieldsTest, JoinedNameHasNoTrailingBlank) {
  EXPECT_EQ(JoinedName("John", "Smith  "), "John Smith");
  // With no last name the joining blank is itself trailing and goes.
  EXPECT_EQ(JoinedName("JOHN", ""), "JOHN");
  EXPECT_EQ(JoinedName("", ""), "");
}

// A number too large for its field is fatal; DORINFO's test checks the code
// and the location it reports.
TEST(CallerFieldsTest, FieldsHoldTheirRangeAndNoMore) {
  EXPECT_EQ(Int16Field(" 32767"), 32767);
  EXPECT_EQ(Int16Field("-32768"), -32768);
  // Written as a subtraction because 2147483648 does not fit an int before the minus is applied.
  EXPECT_EQ(Int32Field("-2147483648"), -2147483647 - 1);
  for (const char* text : {"32768", "-32769"}) EXPECT_THROW(Int16Field(text), FatalError) << text;
  EXPECT_THROW(Int32Field("2147483648"), FatalError);
}

// DOOR.SYS and DOOR32.SYS give the speed alone: the line keeps its own
// parity and data bits.
TEST(CallerFieldsTest, ASpeedAloneLeavesTheLineAsFound) {
  struct Case {
    const char* line;
    std::int32_t baud;
  };
  const Case cases[] = {
      {"38400", 38400}, {" 19200 ", 19200}, {"N", 0}, {"", 0}, {"2400 BPS", 2400}};
  for (const Case& c : cases) {
    Caller caller;
    // Values unlike the expected ones: dataBits is 0 in a new Caller, so its check would pass even
    // if nothing were written.
    caller.parity = 2;
    caller.dataBits = 7;
    ReadSpeedAlone(c.line, caller);
    EXPECT_EQ(caller.baudRate, c.baud) << c.line;
    EXPECT_EQ(caller.parity, -1) << c.line;
    EXPECT_EQ(caller.dataBits, 0) << c.line;
  }
  EXPECT_EQ(FatalErrorText([] {
              Caller caller;
              ReadSpeedAlone("3000000000", caller);
            }),
            "Error 6 at location 1");
}

TEST(CallerFieldsTest, BlanksAndTabsAroundAreNotPartOfAField) {
  struct Case {
    const char* text;
    const char* field;
  };
  const Case cases[] = {
      {" 2 ", "2"}, {"\tANSI\t", "ANSI"}, {"A  B ", "A  B"}, {"   ", ""}, {"", ""}, {"x", "x"}};
  for (const Case& c : cases) EXPECT_EQ(WithoutBlanksAround(c.text), c.field) << c.text;
}

TEST(CallerFieldsTest, TheBbsNameSettingIsOneLineOrNothing) {
  EXPECT_EQ(BbsNameSetting(std::nullopt), std::nullopt);
  EXPECT_EQ(BbsNameSetting(""), std::nullopt);
  // Emptiness is judged after CR and LF are dropped, so line ends alone count as no name.
  EXPECT_EQ(BbsNameSetting("\r\n"), std::nullopt);
  EXPECT_EQ(BbsNameSetting("the lakeside BBS"), "the lakeside BBS");
  EXPECT_EQ(BbsNameSetting("Lake\r\nside\n"), "Lakeside");
}

}  // namespace
}  // namespace wallnote
