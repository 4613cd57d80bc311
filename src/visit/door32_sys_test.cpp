#include "visit/door32_sys.h"

#include <gtest/gtest.h>

#include "testing/drop_file_fields.h"
#include "testing/fatal_error_text.h"

namespace wallnote {
namespace {

using Lines = std::vector<std::string>;

// DOOR32.SYS as each BBS's own writer fills it (the BBS software's name on
// line 4, some write the board's name there instead).
TEST(Door32SysTest, RealShapedFilesFillTheCallerRecord) {
  struct Case {
    const char* bbs;
    Lines lines;
    LineHandOver handOver;
    int handle;
    DropFileFields fields;  // port 1 for a handle, so that the link opens a line
  };
  const Case cases[] = {
      {"Synchronet, standard I/O",
       {"0", "-1", "38400", "Synchronet BBS for Linux Version 3.20a", "12", "Jane Doe", "Sparrow",
        "50", "45", "1", "3"},
       LineHandOver::kStandardIo,
       -1,
       {0, 38400, "Sparrow", 50, 45, 1}},
      {"Synchronet, socket",
       {"2", "7", "115200", "Synchronet BBS for Linux Version 3.20a", "12", "Jane Doe", "Sparrow",
        "50", "45", "0", "3"},
       LineHandOver::kSocketHandle,
       7,
       {1, 115200, "Sparrow", 50, 45, 0}},
      {"Mystic",
       {"2", "0", "38400", "Mystic 1.10", "4", "Jane Doe", "Jane Q Doe", "255", "60", "1", "1"},
       LineHandOver::kSocketHandle,
       0,
       {1, 38400, "Jane Q Doe", 255, 60, 1}},
      {"ENiGMA",
       {"2", "-1", "115200", "The Lakeside BBS", "1", "Jane Doe", "janed", "30", "546", "1", "2"},
       LineHandOver::kSocketHandle,
       -1,
       {1, 115200, "janed", 30, 546, 1}},
      // WWIV writes the time left in seconds; 2700 reads as 2700 minutes.
      {"WWIV",
       {"0", "9", "38400", "WWIV 5.9.0", "1", "Jane Doe", "JANED", "50", "2700", "1", "1"},
       LineHandOver::kStandardIo,
       9,
       {0, 38400, "JANED", 50, 2700, 1}},
      {"Maximus NG",
       {"2", "6", "57600", "The Lakeside BBS", "3", "Jane Doe", "Jane Doe", "100", "60", "ANSI",
        "1"},
       LineHandOver::kSocketHandle,
       6,
       {1, 57600, "Jane Doe", 100, 60, 1}},
      {"Maximus NG, plain caller",
       {"0", "0", "57600", "The Lakeside BBS", "3", "Jane Doe", "Jane Doe", "100", "60", "ASCII",
        "1"},
       LineHandOver::kStandardIo,
       0,
       {0, 57600, "Jane Doe", 100, 60, 0}},
      {"Envy",
       {"0", "5", "38400", "Envy v0.9", "2", "Jane Doe", "sparrow", "20", "255", "1", "2"},
       LineHandOver::kStandardIo,
       5,
       {0, 38400, "sparrow", 20, 255, 1}},
      {"Magicka",
       {"2", "4", "38400", "Magicka 0.14", "2", "Jane Doe", "sparrow", "10", "120", "1", "1"},
       LineHandOver::kSocketHandle,
       4,
       {1, 38400, "sparrow", 10, 120, 1}},
      {"SklaffKOM",
       {"0", "0", "0", "SklaffKOM", "17", "Jane Doe", "jane", "100", "600", "1", "1"},
       LineHandOver::kStandardIo,
       0,
       {0, 0, "jane", 100, 600, 1}},
      // IcyBoard's Max Graphics mode is emulation 4.
      {"IcyBoard",
       {"0", "0", "57600", "Icy Board 0.1", "1", "Jane Doe", "SPARROW", "10", "60", "4", "1"},
       LineHandOver::kStandardIo,
       0,
       {0, 57600, "SPARROW", 10, 60, 1}},
      {"a serial line",
       {"1", "4", "19200", "Some BBS", "1", "Jane Doe", "Sparrow", "10", "30", "2", "1"},
       LineHandOver::kSerialHandle,
       4,
       {1, 19200, "Sparrow", 10, 30, 1}},
  };
  for (const Case& c : cases) {
    const Caller caller = ParseDoor32Sys(c.lines);
    EXPECT_EQ(caller.handOver, c.handOver) << c.bbs;
    EXPECT_EQ(caller.handle, c.handle) << c.bbs;
    ExpectSpeedAloneFileFields(caller, c.fields, c.bbs);
  }
}

Lines WithLine(std::size_t number, std::string text) {
  Lines lines = {"2", "5", "38400", "BBS", "1", "Jane Doe", "Sparrow", "10", "30", "1", "1"};
  lines[number - 1] = std::move(text);
  return lines;
}

TEST(Door32SysTest, TheAliasNamesTheCallerAndTheRealNameStandsInForNone) {
  struct Case {
    std::size_t line;
    const char* text;
    const char* name;
  };
  const Case cases[] = {
      {7, "Sparrow  ", "Sparrow"},   {7, "", "Jane Doe"}, {7, "   ", "Jane Doe"},
      {7, "Mary Jane", "Mary Jane"}, {7, "A  B", "A  B"}, {6, "", "Sparrow"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseDoor32Sys(WithLine(c.line, c.text)).callerName, c.name) << c.text;
  }
  Lines noName = WithLine(7, "");
  noName[5] = "";
  EXPECT_EQ(ParseDoor32Sys(noName).callerName, "");
}

TEST(Door32SysTest, EmulationAndTimeLeft) {
  struct Case {
    const char* emulation;
    double graphics;
  };
  const Case emulations[] = {{"0", 0},    {"1", 1},    {"2", 1},     {"4", 1},
                             {"ANSI", 1}, {"ansi", 1}, {"ASCII", 0}, {" ANSI ", 1},
                             {"-1", 0},   {"", 0},     {"RIP", 0},   {"1 ", 1}};
  for (const Case& c : emulations) {
    EXPECT_EQ(ParseDoor32Sys(WithLine(10, c.emulation)).graphicsMode, c.graphics) << c.emulation;
  }
  struct Minutes {
    const char* line;
    int minutes;
  };
  const Minutes times[] = {{"30", 30}, {" 45 ", 45}, {"32767", 0}, {"-5", 0}, {"soon", 0}};
  for (const Minutes& m : times) {
    EXPECT_EQ(ParseDoor32Sys(WithLine(9, m.line)).timeLeftMinutes, m.minutes) << m.line;
  }
}

// Only 0, 1 and 2 are comm types; a level or a handle too large for its
// field is as fatal as in DORINFO.
TEST(Door32SysTest, AnUnknownCommTypeOrAnOversizedNumberIsFatal) {
  struct Case {
    Lines lines;
    const char* error;
  };
  const Case cases[] = {
      {WithLine(1, "3"), "Error 62 at location 1"},
      {WithLine(1, ""), "Error 62 at location 1"},
      {WithLine(1, "telnet"), "Error 62 at location 1"},
      {WithLine(1, "-1"), "Error 62 at location 1"},
      {WithLine(8, "99999999999"), "Error 6 at location 1"},
      {WithLine(2, "99999999999"), "Error 6 at location 1"},
      {WithLine(3, "3000000000"), "Error 6 at location 1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FatalErrorText([&] { ParseDoor32Sys(c.lines); }), c.error)
        << c.lines[0] << " / " << c.lines[1] << " / " << c.lines[2] << " / " << c.lines[7];
  }
  EXPECT_EQ(ParseDoor32Sys(WithLine(1, " 1 ")).handOver, LineHandOver::kSerialHandle);
}

}  // namespace
}  // namespace wallnote
