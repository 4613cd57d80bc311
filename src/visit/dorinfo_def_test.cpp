#include "visit/dorinfo_def.h"

#include <gtest/gtest.h>

#include "platform/failures.h"
#include "testing/fakes.h"
#include "testing/fatal_error_text.h"

namespace wallnote {
namespace {

std::vector<std::string> DropLines(std::string port, std::string speed, std::string first = "JOHN",
                                   std::string last = "SMITH") {
  return {"THE LAKESIDE BBS", "SYSOP", "NAME", port, speed, "0", first, last, "CITY", "1", "50"};
}

TEST(DorinfoTest, PortLineForms) {
  struct Case {
    const char* line;
    int port;
  };
  const Case cases[] = {{"COM0", 0},   {"COM1", 1},     {"1", 1},        {"com1", 0},
                        {"COM10", 10}, {"COM2", 2},     {"3", 3},        {"COM", 0},
                        {"", 0},       {"C255", 255},   {" 4", 4},       {"COM1 ", 1},
                        {"COM2\t", 2}, {"COM3 \t ", 3}, {"COM10  ", 10}, {"2 ", 2}};
  for (const Case& c : cases) EXPECT_EQ(ParsePortLine(c.line), c.port) << c.line;
}

TEST(DorinfoTest, SpeedLineForms) {
  struct Case {
    const char* line;
    std::int32_t baud;
    int parity, dataBits;
  };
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
    Caller caller = ParseDorinfo(DropLines("COM1", c.line));
    EXPECT_EQ(caller.baudRate, c.baud) << c.line;
    EXPECT_EQ(caller.parity, c.parity) << c.line;
    EXPECT_EQ(caller.dataBits, c.dataBits) << c.line;
  }
}

TEST(DorinfoTest, FillsTheCallerRecord) {
  Caller caller = ParseDorinfo(DropLines("COM2", "2400 BAUD,N,8,1", "John", "Smith  "));
  EXPECT_EQ(caller.callerName, "John Smith");
  EXPECT_EQ(caller.comPort, 2);
  EXPECT_EQ(caller.bbsName, "The Lakeside BBS");
  EXPECT_EQ(caller.graphicsMode, 1);
  EXPECT_EQ(caller.securityLevel, 50);
  EXPECT_FALSE(caller.isSysop);
  EXPECT_EQ(ParseDorinfo(DropLines("COM1", "", "JOHN", "")).callerName, "JOHN");
}

// Line 12 is the time left, by the rule every caller source shares.
TEST(DorinfoTest, TwelfthLineIsTheTimeLeft) {
  struct Case {
    const char* line;
    int minutes;
  };
  const Case cases[] = {{"45", 45}, {" 60 ", 60}, {"32767", 0}, {"AUSTIN, TX", 0}};
  for (const Case& c : cases) {
    std::vector<std::string> lines = DropLines("COM1", "2400 BAUD,N,8,1");
    lines.push_back(c.line);
    EXPECT_EQ(ParseDorinfo(lines).timeLeftMinutes, c.minutes) << '"' << c.line << '"';
  }
  EXPECT_EQ(ParseDorinfo(DropLines("COM1", "2400 BAUD,N,8,1")).timeLeftMinutes, 0)
      << "an eleven-line file gives no limit";
}

TEST(DorinfoTest, NumbersTooLargeForTheirFieldAreFatal) {
  std::vector<std::string> lines = DropLines("COM1", "2400 BAUD,N,8,1");
  lines[10] = "99999999999";
  EXPECT_THROW(ParseDorinfo(lines), FatalError);
  lines[10] = "2147483647";
  EXPECT_EQ(ParseDorinfo(lines).securityLevel, 2147483647);
  EXPECT_THROW(ParsePortLine("COM40000"), FatalError);
  EXPECT_THROW(ParseDorinfo(DropLines("COM1", "9999999999 BAUD,N,8,1")), FatalError);
  EXPECT_EQ(FatalErrorText([] { ParsePortLine("99999"); }), "Error 6 at location 1");
}

}  // namespace
}  // namespace wallnote
