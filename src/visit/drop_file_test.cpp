#include "visit/drop_file.h"

#include <gtest/gtest.h>

#include "testing/fakes.h"
#include "testing/fatal_error_text.h"

namespace wallnote {
namespace {

TEST(DropFileTest, ReadsLfAndCrLfFilesAndIgnoresLinesPastTwelve) {
  ScopedTempDir dir;
  WriteFileBytes("crlf.def",
                 "lakeside bbs\r\nS\r\nY\r\nCOM1\r\n115200 BAUD,N,8,1\r\n0\r\nJane\r\nDoe\r\n"
                 "Town\r\n1\r\n255\r\n90\r\nextra\r\n");
  WriteFileBytes("lf.def",
                 "lakeside bbs\nS\nY\nCOM10\n38400 BAUD,N,8,1\n0\nJane\nDoe\nTown\n0\n30\n");
  Caller crlf = ReadDropFile("crlf.def");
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

TEST(DropFileTest, TenLinesIsInputPastEnd) {
  ScopedTempDir dir;
  WriteFileBytes("short.def", "B\nS\nY\nCOM1\n2400 BAUD,N,8,1\n0\nJ\nD\nT\n1\n");
  EXPECT_EQ(FatalErrorText([] { ReadDropFile("short.def"); }), "Error 62 at location 1");
}

// The first lines of a file of each kind, with a line end.
std::string Joined(const std::vector<std::string>& lines, const std::string& end) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + end;
  return bytes;
}

const std::vector<std::string> kDoor32 = {
    "2", "5", "38400", "Some BBS 1.0", "1", "Jane Doe", "Sparrow", "10", "30", "1", "1"};
const std::vector<std::string> kDoorSys = {
    "COM1:", "38400", "8",        "1",  "38400", "Y",        "N",    "Y",  "Y",  "Jane Doe", "Town",
    "555",   "555",   "DUMMY-PW", "10", "12",    "01/01/99", "1800", "30", "GR", "24",       "N"};
const std::vector<std::string> kDorinfo = {
    "LAKESIDE BBS", "S", "Y",  "COM1", "2400 BAUD,N,8,1", "0", "Jane", "Doe",
    "Town",         "1", "10", "30"};

TEST(DropFileTest, TheNameSaysTheFormatInAnyLetterCaseAndElseTheFirstLine) {
  using Format = DropFileFormat;
  struct Case {
    const char* path;
    std::vector<std::string> lines;
    Format format;
  };
  const std::vector<std::string> tenLines(kDoor32.begin(), kDoor32.begin() + 10);
  const Case cases[] = {
      {"/bbs/temp/1/door32.sys", kDorinfo, Format::kDoor32Sys},
      {"DOOR32.SYS", kDorinfo, Format::kDoor32Sys},
      {"node1/Door.Sys", kDoor32, Format::kDoorSys},
      {"door.sys", kDorinfo, Format::kDoorSys},
      {"DORINFO1.DEF", kDoor32, Format::kDorinfo},
      {"dorinfo3.def", kDoorSys, Format::kDorinfo},
      {"Dorinfo1.Def", kDoor32, Format::kDorinfo},
      {"DORINFOA.DEF", kDoorSys, Format::kDorinfo},
      // Another name: the first line decides.
      {"drop.txt", kDoor32, Format::kDoor32Sys},
      {"drop.txt", {"0 ", "0", "0", "x", "1", "a", "b", "1", "1", "1", "1"}, Format::kDoor32Sys},
      {"drop.txt", tenLines, Format::kDorinfo},
      {"drop.txt", kDoorSys, Format::kDoorSys},
      {"drop.txt", kDorinfo, Format::kDorinfo},
      {"drop.txt", {"COM1", "38400"}, Format::kDorinfo},
      {"drop.txt", {"3", "0", "0", "x", "1", "a", "b", "1", "1", "1", "1"}, Format::kDorinfo},
      {"drop.txt", {}, Format::kDorinfo},
      {"door32.sys.old", kDoorSys, Format::kDoorSys},
      {"/bbs/door32.sys/drop", kDorinfo, Format::kDorinfo},
  };
  for (const Case& c : cases) EXPECT_EQ(DetectDropFileFormat(c.path, c.lines), c.format) << c.path;
}

// Each format from disk, as the BBSes write it: CR LF or LF, extra lines,
// and the dummy password of DOOR.SYS nowhere in the record.
TEST(DropFileTest, ReadsEveryFormatFromDisk) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* callerName;
    std::int32_t level;
    int minutes;
    const char* bbsName;
  };
  std::vector<std::string> door32Extra = kDoor32;
  door32Extra.push_back("an extra line");
  const Case cases[] = {
      {"door32.sys", Joined(kDoor32, "\r\n"), "Sparrow", 10, 30, "the BBS"},
      {"DOOR32.SYS", Joined(door32Extra, "\n"), "Sparrow", 10, 30, "the BBS"},
      {"DOOR.SYS", Joined(kDoorSys, "\r\n"), "Jane Doe", 10, 30, "the BBS"},
      {"Door.Sys", Joined(kDoorSys, "\n"), "Jane Doe", 10, 30, "the BBS"},
      {"DORINFO3.DEF", Joined(kDorinfo, "\r\n"), "Jane Doe", 10, 30, "Lakeside BBS"},
      {"other.txt", Joined(kDoorSys, "\n"), "Jane Doe", 10, 30, "the BBS"},
  };
  for (const Case& c : cases) {
    ScopedTempDir dir;
    WriteFileBytes(c.name, c.bytes);
    const Caller caller = ReadDropFile(c.name);
    EXPECT_EQ(caller.callerName, c.callerName) << c.name;
    EXPECT_EQ(caller.securityLevel, c.level) << c.name;
    EXPECT_EQ(caller.timeLeftMinutes, c.minutes) << c.name;
    EXPECT_EQ(caller.bbsName, c.bbsName) << c.name;
    for (const std::string* text : {&caller.callerName, &caller.bbsName}) {
      EXPECT_EQ(text->find("DUMMY-PW"), std::string::npos) << c.name;
    }
  }
}

// What every format shares: a file missing a line the door reads, or with a
// line over 4 KiB among them, is the fatal drop-file error (62 at the drop
// file, as a short DORINFO1.DEF has always been); a long line the door does
// not read changes nothing.
TEST(DropFileTest, MissingAndOverlongLinesAreTheDropFileError) {
  const std::string fiveKiB(std::size_t{5} * 1024, 'x');
  const std::string fourKiB(4096, 'x');
  auto with = [](std::vector<std::string> lines, std::size_t number, const std::string& text) {
    lines[number - 1] = text;
    return lines;
  };
  const std::vector<std::string> door32Short(kDoor32.begin(), kDoor32.begin() + 10);
  const std::vector<std::string> doorSysShort(kDoorSys.begin(), kDoorSys.begin() + 19);
  const std::vector<std::string> dorinfoShort(kDorinfo.begin(), kDorinfo.begin() + 10);
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case fatal[] = {
      {"door32.sys", Joined(door32Short, "\r\n")},
      {"DOOR.SYS", Joined(doorSysShort, "\r\n")},
      {"DORINFO1.DEF", Joined(dorinfoShort, "\n")},
      {"door32.sys", Joined(with(kDoor32, 7, fiveKiB), "\r\n")},
      {"DOOR.SYS", Joined(with(kDoorSys, 10, fiveKiB), "\n")},
      {"DORINFO1.DEF", Joined(with(kDorinfo, 1, fiveKiB), "\r\n")},
      {"DORINFO1.DEF", Joined(with(kDorinfo, 12, fiveKiB), "\r\n")},
      {"other.txt", fiveKiB + "\n" + Joined(kDorinfo, "\n")},
      {"door32.sys", ""},
  };
  for (const Case& c : fatal) {
    ScopedTempDir dir;
    WriteFileBytes(c.name, c.bytes);
    EXPECT_EQ(FatalErrorText([&] { ReadDropFile(c.name); }), "Error 62 at location 1")
        << c.name << " (" << c.bytes.size() << " bytes)";
  }
  const Case fine[] = {
      {"door32.sys", Joined(with(kDoor32, 4, fourKiB), "\r\n")},
      {"DOOR.SYS", Joined(with(kDoorSys, 22, fiveKiB), "\r\n")},
      {"DORINFO1.DEF", Joined(kDorinfo, "\n") + fiveKiB + "\n"},
  };
  for (const Case& c : fine) {
    ScopedTempDir dir;
    WriteFileBytes(c.name, c.bytes);
    EXPECT_NO_THROW(ReadDropFile(c.name)) << c.name;
  }
}

}  // namespace
}  // namespace wallnote
