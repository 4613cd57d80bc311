// A whole visit of the real door from each drop-file format as a BBS writes
// it: DOOR32.SYS with the caller on standard I/O and, with
// WALLNOTE_LINK=handle, on the socket the BBS left open for the door;
// DOOR.SYS; DORINFO3.DEF. The BBS's name comes from WALLNOTE_BBS_NAME.
#include <gtest/gtest.h>

#include <filesystem>

#include "board_visits.h"
#include "testing/caller_texts.h"
#include "testing/fakes.h"

namespace wallnote {
namespace {

using Env = std::vector<std::pair<std::string, std::string>>;

std::string Lines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

TEST(DropFilesE2eTest, AVisitFromEveryFormat) {
  struct Case {
    const char* what;
    const char* dropFile;
    std::string bytes;
    CallerLine line;
    Env env;
    bool sysop;
    const char* name;
    const char* bbs;
  };
  const Case cases[] = {
      // Standard input is the caller's terminal, so line 2's handle (which
      // names nothing open here) is not looked at.
      {"DOOR32.SYS on standard I/O",
       "door32.sys",
       Lines({"2", "9", "38400", "Mystic 1.10", "4", "Jane Doe", "Sparrow", "255", "60", "1", "1"}),
       CallerLine::kStdioPty,
       {{"WALLNOTE_BBS_NAME", "the Lakeside board"}},
       true,
       "Sparrow",
       "the Lakeside board"},
      {"DOOR32.SYS on an inherited socket",
       "DOOR32.SYS",
       Lines({"2", std::to_string(kInheritedSocketFd), "115200", "Maximus NG", "3", "Jane Doe", "",
              "10", "60", "ANSI", "1"}),
       CallerLine::kInheritedSocket,
       {{"WALLNOTE_LINK", "handle"}, {"WALLNOTE_BBS_NAME", "Lakeside"}},
       false,
       "Jane Doe",
       "Lakeside"},
      {"DOOR.SYS",
       "DOOR.SYS",
       Lines({"COM1:",    "38400",      "8",    "1",   "38400", "Y",        "N",  "Y",
              "Y",        "John Smith", "Town", "555", "555",   "DUMMY-PW", "10", "3",
              "01/01/99", "3600",       "60",   "GR",  "24",    "N"}),
       CallerLine::kStdioPty,
       {},
       false,
       "John Smith",
       "the BBS"},
      {"DORINFO3.DEF",
       "DORINFO3.DEF",
       Lines({"LAKESIDE BBS", "Alex", "Keeper", "COM1", "38400 BAUD,N,8,1", "0", "John", "Smith",
              "Town", "1", "10"}),
       CallerLine::kStdioPty,
       {},
       false,
       "John Smith",
       "Lakeside BBS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedTempDir dir;
    WriteFileBytes("wallnote.cfg", kTestConfig);
    WriteFileBytes(c.dropFile, c.bytes);
    DoorProcess door(c.line, {c.dropFile}, c.env);
    EnterBoard(door, c.sysop);
    door.Send("q");
    EXPECT_TRUE(
        door.ReadToEnd().ends_with(std::string("Now returning you to ") + c.bbs + "...\r\n"));
    EXPECT_EQ(door.Wait(), 0);
    const std::string log = ReadFileBytes("wallnote.log");
    EXPECT_NE(log.find(std::string("ENTERED: ") + c.name + "\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find(std::string("EXITED: ") + c.name + "\r\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("DUMMY-PW"), std::string::npos) << log;
  }
}

// A hand-over the door cannot use, and a file short of a line, give the
// drop-file error DORINFO1.DEF has always given: status 2 and its line in
// wallnote.bug, and no visit. Standard input is /dev/null, so line 2 is the
// line the door would take.
TEST(DropFilesE2eTest, AnUnusableHandOverIsTheDropFileError) {
  auto door32 = [](const std::string& type, const std::string& handle) {
    return Lines({type, handle, "38400", "BBS", "1", "Jane Doe", "Sparrow", "10", "60", "1", "1"});
  };
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"a handle that is not open", door32("2", "42")},
      {"a handle that is a regular file", door32("2", "1")},
      {"a socket where a serial line is named", door32("1", std::to_string(kInheritedSocketFd))},
      {"ten lines", Lines({"2", "5", "38400", "BBS", "1", "Jane Doe", "Sparrow", "10", "60", "1"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedTempDir dir;
    WriteFileBytes("wallnote.cfg", kTestConfig);
    WriteFileBytes("door32.sys", c.bytes);
    DoorProcess door(CallerLine::kInheritedSocket, {"door32.sys"});
    door.ReadToEnd();
    EXPECT_EQ(door.Wait(), 2);
    EXPECT_EQ(ReadFileBytes("wallnote.bug"), "Error 62 at location 1\r\n");
    EXPECT_FALSE(std::filesystem::exists("wallnote.log"));
  }
}

}  // namespace
}  // namespace wallnote
