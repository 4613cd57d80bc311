/*
 * Checks how the text lines of a drop file become a Caller record, from single lines up to whole
 * files on disk. Tables of cases drive TitleCase, ParsePortLine and ParseTimeLeftLine directly,
 * while the speed line goes in through ParseDropFile with DropLines supplying the lines around it.
 * The last tests cover a number too large for its field and a file that ends too early, down to
 * the error code and location.
 */
#include "door/drop_file.h"

#include <gtest/gtest.h>

#include "platform/failures.h"
#include "testing/fakes.h"

namespace wallnote {
namespace {

// Builds the eleven required lines in file order, so a test spells out just the ones it is about.
// There is no twelfth line: a test that wants a time limit appends it.
std::vector<std::string> DropLines(std::string port, std::string speed, std::string first = "JOHN",
                                   std::string last = "SMITH") {
  return {"THE LAKESIDE BBS", "SYSOP", "NAME", port, speed, "0", first, last, "CITY", "1", "50"};
}

TEST(TitleCaseTest, MakesTheDisplayName) {
  struct Case {
    const char* in;
    const char* out;
  };
  // BBS keeps its capitals as a later word but not as the first, so "BBS BBS" gives "Bbs BBS".
  // After two blanks in a row the next letter comes out small.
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

TEST(DropFileTest, PortLineForms) {
  struct Case {
    const char* line;
    int port;
  };
  // A small c is no prefix, so "com1" is read as a number from its first character and gives 0.
  // Blanks and tabs after the digits do not matter.
  const Case cases[] = {{"COM0", 0},   {"COM1", 1},     {"1", 1},        {"com1", 0},
                        {"COM10", 10}, {"COM2", 2},     {"3", 3},        {"COM", 0},
                        {"", 0},       {"C255", 255},   {" 4", 4},       {"COM1 ", 1},
                        {"COM2\t", 2}, {"COM3 \t ", 3}, {"COM10  ", 10}, {"2 ", 2}};
  for (const Case& c : cases) EXPECT_EQ(ParsePortLine(c.line), c.port) << c.line;
}

TEST(DropFileTest, SpeedLineForms) {
  struct Case {
    const char* line;
    std::int32_t baud;
    int parity, dataBits;
  };
  // Speed and format are judged apart: "57600 BAUD-R,N,8,1" keeps its 57600 but gets parity -1 and
  // 0 data bits, as "9600 BAUD" without a format does. A bare "19200" gives speed 0. Parity is 0
  // for N, 1 for O and 2 for E.
  const Case cases[] = {
      {"2400 BAUD,N,8,1", 2400, 0, 8},
      {"19200 BAUD,N,8,1", 19200, 0, 8},
      {"19200", 0, -1, 0},
      {"2400 BAUD,E,7,1", 2400, 2, 7},
      {"38400 BAUD,O,8,1", 38400, 1, 8},
      {"57600 BAUD,N,8,1", 57600, 0, 8},
      {"115200 BAUD,N,8,1", 115200, 0, 8},
      {"57600 BAUD-R,N,8,1", 57600, -1, 0},
      {"0 BAUD,N,8,1", 0, 0, 8},
      {"", 0, -1, 0},
      {"9600 BAUD", 9600, -1, 0},
  };
  for (const Case& c : cases) {
    Caller caller = ParseDropFile(DropLines("COM1", c.line));
    EXPECT_EQ(caller.baudRate, c.baud) << c.line;
    EXPECT_EQ(caller.parity, c.parity) << c.line;
    EXPECT_EQ(caller.dataBits, c.dataBits) << c.line;
  }
}

TEST(DropFileTest, FillsTheCallerRecord) {
  // The blanks after "Smith" must not reach callerName, and an empty last name, as in the final
  // check, must leave no blank after the first.
  Caller caller = ParseDropFile(DropLines("COM2", "2400 BAUD,N,8,1", "John", "Smith  "));
  EXPECT_EQ(caller.callerName, "John Smith");
  EXPECT_EQ(caller.comPort, 2);
  EXPECT_EQ(caller.bbsName, "The Lakeside BBS");
  EXPECT_EQ(caller.graphicsMode, 1);
  EXPECT_EQ(caller.securityLevel, 50);
  EXPECT_FALSE(caller.isSysop);
  EXPECT_EQ(ParseDropFile(DropLines("COM1", "", "JOHN", "")).callerName, "JOHN");
}

TEST(DropFileTest, ReadsLfAndCrLfFilesAndIgnoresLinesPastTwelve) {
  ScopedTempDir dir;
  WriteFileBytes("crlf.def",
                 "lakeside bbs\r\nS\r\nY\r\nCOM1\r\n115200 BAUD,N,8,1\r\n0\r\nJane\r\nDoe\r\n"
                 "Town\r\n1\r\n255\r\n90\r\nextra\r\n");
  WriteFileBytes("lf.def",
                 "lakeside bbs\nS\nY\nCOM10\n38400 BAUD,N,8,1\n0\nJane\nDoe\nTown\n0\n30\n");
  Caller crlf = ReadDropFile("crlf.def");
  // The file has the name in small letters, yet its last word comes out in capitals.
  EXPECT_EQ(crlf.bbsName, "Lakeside BBS");
  EXPECT_EQ(crlf.callerName, "Jane Doe");
  EXPECT_EQ(crlf.baudRate, 115200);
  EXPECT_EQ(crlf.securityLevel, 255);
  EXPECT_EQ(crlf.timeLeftMinutes, 90);
  Caller lf = ReadDropFile("lf.def");
  EXPECT_EQ(lf.comPort, 10);
  EXPECT_EQ(lf.baudRate, 38400);
  EXPECT_EQ(lf.graphicsMode, 0);
  EXPECT_EQ(lf.securityLevel, 30);
  EXPECT_EQ(lf.timeLeftMinutes, 0);
}

// What Linux BBSes write on line 12: Synchronet the minutes left (32767 for
// no limit), ENiGMA 546 always, IcyBoard the city.
TEST(DropFileTest, TwelfthLineIsTheTimeLeft) {
  struct Case {
    const char* line;
    int minutes;
  };
  // 32766 is the largest limit taken; 32767 and above give 0, and so does a number of fourteen
  // digits, where a port or level too large would throw. The whole line must be the number apart
  // from blanks around it, so a city such as "29 PALMS" does not become 29 minutes.
  const Case cases[] = {
      {"1", 1},     {"45", 45},       {" 60 ", 60},      {"\t30", 30},    {"0045", 45},
      {"546", 546}, {"32766", 32766}, {"32767", 0},      {"32768", 0},    {"99999999999999", 0},
      {"0", 0},     {"-1", 0},        {"-45", 0},        {"", 0},         {"   ", 0},
      {"12.5", 0},  {"+30", 0},       {"AUSTIN, TX", 0}, {"29 PALMS", 0}, {"60 MIN", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseTimeLeftLine(c.line), c.minutes) << '"' << c.line << '"';
    std::vector<std::string> lines = DropLines("COM1", "2400 BAUD,N,8,1");
    lines.push_back(c.line);
    EXPECT_EQ(ParseDropFile(lines).timeLeftMinutes, c.minutes) << '"' << c.line << '"';
  }
  EXPECT_EQ(ParseDropFile(DropLines("COM1", "2400 BAUD,N,8,1")).timeLeftMinutes, 0)
      << "an eleven-line file gives no limit";
}

TEST(DropFileTest, NumbersTooLargeForTheirFieldAreFatal) {
  std::vector<std::string> lines = DropLines("COM1", "2400 BAUD,N,8,1");
  // Index 10 is the eleventh line, the security level. 2147483647 is the largest value its 32 bits
  // hold and must still pass.
  lines[10] = "99999999999";
  EXPECT_THROW(ParseDropFile(lines), FatalError);
  lines[10] = "2147483647";
  EXPECT_EQ(ParseDropFile(lines).securityLevel, 2147483647);
  EXPECT_THROW(ParsePortLine("COM40000"), FatalError);
  EXPECT_THROW(ParseDropFile(DropLines("COM1", "9999999999 BAUD,N,8,1")), FatalError);
  // EXPECT_THROW would check just the type, so the error is caught here to compare its code and
  // location.
  try {
    ParsePortLine("99999");
    FAIL();
  } catch (const FatalError& error) {
    EXPECT_EQ(error.code(), 6);
    EXPECT_EQ(error.location(), ErrorLocation::kDropFile);
  }
}

TEST(DropFileTest, TenLinesIsInputPastEnd) {
  ScopedTempDir dir;
  // Ten lines, the last one ended by a newline: that newline must not count as an empty eleventh
  // line.
  WriteFileBytes("short.def", "B\nS\nY\nCOM1\n2400 BAUD,N,8,1\n0\nJ\nD\nT\n1\n");
  try {
    ReadDropFile("short.def");
    FAIL();
  } catch (const FatalError& error) {
    EXPECT_EQ(error.code(), 62);
    EXPECT_EQ(error.location(), ErrorLocation::kDropFile);
  }
}

}  // namespace
}  // namespace wallnote
