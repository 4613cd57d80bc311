#include "visit/door_sys.h"

#include <gtest/gtest.h>

#include "testing/drop_file_fields.h"
#include "testing/fatal_error_text.h"

namespace wallnote {
namespace {

using Lines = std::vector<std::string>;

// The first 20 lines of DOOR.SYS as each BBS's writer fills them; line 14 is
// the caller's password, here always a dummy.
Lines DoorSys(std::string port, std::string speed, std::string fifth, std::string name,
              std::string level, std::string minutes, std::string graphics) {
  return {port,   speed, "8",   "1",        fifth, "Y",  "N",        "Y",    "Y",     name,
          "Town", "555", "555", "DUMMY-PW", level, "12", "01/01/99", "3600", minutes, graphics};
}

TEST(DoorSysTest, RealShapedFilesFillTheCallerRecord) {
  struct Case {
    const char* bbs;
    Lines lines;
    DropFileFields fields;
  };
  const Case cases[] = {
      {"Synchronet",
       DoorSys("COM1:", "38400", "38400", "Sparrow", "50", "60", "GR"),
       {1, 38400, "Sparrow", 50, 60, 1}},
      {"Synchronet, local",
       DoorSys("COM0:", "38400", "38400", "Sysop", "99", "60", "7E"),
       {0, 38400, "Sysop", 99, 60, 0}},
      {"Mystic",
       DoorSys("COM1:", "38400", "38400", "Jane Doe", "255", "60", "NG"),
       {1, 38400, "Jane Doe", 255, 60, 0}},
      {"ENiGMA",
       DoorSys("COM1:", "57600", "57600", "Jane Doe", "30", "256", "GR"),
       {1, 57600, "Jane Doe", 30, 256, 1}},
      // WWIV writes no colon.
      {"WWIV",
       DoorSys("COM1", "38400", "38400", "Jane Doe", "50", "44", "GR"),
       {1, 38400, "Jane Doe", 50, 44, 1}},
      // Maximus NG puts the session's descriptor in the port.
      {"Maximus NG",
       DoorSys("COM6:", "57600", "N", "Jane Doe", "100", "60", "GR"),
       {6, 57600, "Jane Doe", 100, 60, 1}},
      {"Envy",
       DoorSys("COM1:", "38400", "38400", "Jane Doe", "10", "255", "GR"),
       {1, 38400, "Jane Doe", 10, 255, 1}},
      {"trailing blanks",
       DoorSys("COM2:  ", "19200 ", "19200", "Jane Doe  ", " 20 ", " 15 ", "GR "),
       {2, 19200, "Jane Doe", 20, 15, 1}},
      {"a name alone",
       DoorSys("COM1:", "2400", "2400", "SPARROW", "10", "32767", "GR"),
       {1, 2400, "SPARROW", 10, 0, 1}},
  };
  for (const Case& c : cases) {
    const Caller caller = ParseDoorSys(c.lines);
    EXPECT_EQ(caller.handOver, LineHandOver::kPort) << c.bbs;
    ExpectSpeedAloneFileFields(caller, c.fields, c.bbs);
  }
}

TEST(DoorSysTest, PortLines) {
  struct Case {
    const char* line;
    bool isPortLine;
    int port;
  };
  const Case cases[] = {{"COM1:", true, 1},  {"COM0:", true, 0}, {"COM10:", true, 10},
                        {"COM1: ", true, 1}, {"COM1", false, 1}, {"COM:", false, 0},
                        {"com1:", false, 0}, {"1", false, 1},    {"COMX:", false, 0},
                        {"", false, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(IsDoorSysPortLine(c.line), c.isPortLine) << c.line;
    EXPECT_EQ(ParseDoorSys(DoorSys(c.line, "0", "0", "N", "1", "1", "GR")).comPort, c.port)
        << c.line;
  }
}

// IcyBoard leaves out line 5, so its later lines sit one early: the level
// the door would read is the caller's number of calls. Its line 9 is the
// caller's name where every other writer has the caller alarm.
TEST(DoorSysTest, LinesOneEarlyAndOversizedNumbersAreFatal) {
  const Lines icyBoard = {"COM1:", "38400",    "8",    "1",   "Y",   "N",        "N",
                          "N",     "Sparrow",  "Town", "555", "555", "DUMMY-PW", "10",
                          "250",   "01/01/99", "3600", "60",  "GR",  "24"};
  struct Case {
    Lines lines;
    const char* error;
  };
  const Case cases[] = {
      {icyBoard, "Error 62 at location 1"},
      {DoorSys("COM1:", "38400", "38400", "Jane", "99999999999", "60", "GR"),
       "Error 6 at location 1"},
      {DoorSys("COM99999:", "38400", "38400", "Jane", "10", "60", "GR"), "Error 6 at location 1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FatalErrorText([&] { ParseDoorSys(c.lines); }), c.error)
        << c.lines[0] << " / " << c.lines[8];
  }
  Lines lowerCaseAlarm = DoorSys("COM1:", "38400", "38400", "Jane", "10", "60", "GR");
  lowerCaseAlarm[8] = "n";
  EXPECT_EQ(ParseDoorSys(lowerCaseAlarm).callerName, "Jane");
}

}  // namespace
}  // namespace wallnote
