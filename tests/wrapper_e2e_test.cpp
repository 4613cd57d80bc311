// The wallnote-door wrapper a BBS runs, with the real door behind it: the
// drop file found from where the BBS started it, the board folder entered,
// the caller's line taken from standard I/O when the drop file names a port,
// display mode, and the one-line refusals.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>

#include "door_process.h"
#include "shell_process.h"
#include "testing/caller_texts.h"
#include "testing/fakes.h"
#include "testing/test_terminals.h"

namespace wallnote {
namespace {

using Env = std::vector<std::pair<std::string, std::string>>;

// A board folder whose name holds a digit: were it passed to the door in
// display mode, the door would take that digit for the port.
constexpr const char* kBoard = "board0";

// The caller's copy of the menu's rule: code page 437 bytes, as they go out
// on a caller's line; the local screen shows UTF-8 instead.
const std::string kRawRule(33, '\xCD');

DoorProcess StartWrapper(CallerLine line, std::vector<std::string> args, Env env = {}) {
  return DoorProcess(line, std::move(args), std::move(env), nullptr, false, WALLNOTE_WRAPPER);
}

void MakeBoard() {
  std::filesystem::create_directory(kBoard);
  WriteFileBytes(std::string(kBoard) + "/wallnote.cfg", kTestConfig);
}

// Goes from the title to the menu and returns the menu as received.
std::string EnterBoard(DoorProcess& door) {
  door.ReadUntil("Press any key to continue...");
  door.Send("x");
  return door.ReadUntil("* ");
}

void QuitWithStatusZero(DoorProcess& door) {
  door.Send("q");
  EXPECT_TRUE(door.ReadToEnd().find("Now returning you to The Lakeside BBS...\r\n") !=
              std::string::npos);
  EXPECT_EQ(door.Wait(), 0);
}

// The BBS names the drop file relative to its own folder and in another
// letter case; the board comes from the argument or WALLNOTE_BOARD; further
// arguments are ignored.
TEST(WrapperE2eTest, CallerOnStandardIoFromTheBbsDropFile) {
  struct Case {
    std::vector<std::string> args;
    Env env;
  } cases[] = {
      {{"node1/DORINFO1.DEF", kBoard, "ignored", "/F"}, {}},
      {{"node1/dorinfo1.def"}, {{"WALLNOTE_BOARD", kBoard}}},
  };
  for (const Case& c : cases) {
    ScopedTempDir dir;
    MakeBoard();
    std::filesystem::create_directory("node1");
    WriteDropFile("node1/dorinfo1.def", "John", "Smith", "COM1", "38400 BAUD,N,8,1", 1, 10);
    DoorProcess door = StartWrapper(CallerLine::kLocal, c.args, c.env);
    EXPECT_NE(EnterBoard(door).find(kRawRule), std::string::npos)
        << "the caller gets code page 437 on standard output";
    QuitWithStatusZero(door);
    EXPECT_EQ(door.ConsoleOutput().find("wallnote-door"), std::string::npos);
    EXPECT_NE(ReadFileBytes(std::string(kBoard) + "/wallnote.log").find("ENTERED: John Smith"),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("wallnote.log")) << "the door ran in the board folder";
  }
}

// Linux BBSes write door32.sys and door.sys in lower case; a sysop who names
// them in upper case still reaches them. The caller is on standard I/O.
TEST(WrapperE2eTest, TheOtherDropFilesInAnotherLetterCase) {
  struct Case {
    const char* onDisk;
    const char* given;
    const char* bytes;
  };
  const Case cases[] = {
      {"door32.sys", "node1/DOOR32.SYS", "2\n9\n38400\nWWIV 5.9\n1\nJohn Smith\n\n10\n60\n1\n1\n"},
      {"door.sys", "node1/Door.Sys",
       "COM1\r\n38400\r\n8\r\n1\r\n38400\r\nY\r\nN\r\nN\r\nN\r\nJohn Smith\r\n"
       "Town\r\n555\r\n555\r\nDUMMY-PW\r\n10\r\n2\r\n01/01/99\r\n3600\r\n60\r\nGR\r\n"},
  };
  for (const Case& c : cases) {
    ScopedTempDir dir;
    MakeBoard();
    std::filesystem::create_directory("node1");
    WriteFileBytes(std::string("node1/") + c.onDisk, c.bytes);
    DoorProcess door = StartWrapper(CallerLine::kLocal, {c.given, kBoard},
                                    {{"WALLNOTE_BBS_NAME", "The Lakeside BBS"}});
    EXPECT_NE(EnterBoard(door).find(kRawRule), std::string::npos) << c.given;
    QuitWithStatusZero(door);
    EXPECT_NE(ReadFileBytes(std::string(kBoard) + "/wallnote.log").find("ENTERED: John Smith"),
              std::string::npos)
        << c.given;
  }
}

// Port 0 is the sysop at the keyboard: the terminal is the local screen.
TEST(WrapperE2eTest, PortZeroIsALocalVisit) {
  ScopedTempDir dir;
  MakeBoard();
  WriteDropFile("DORINFO1.DEF", "Alex", "Keeper", "COM0", "0 BAUD,N,8,1", 1, 255);
  DoorProcess door = StartWrapper(CallerLine::kLocal, {"DORINFO1.DEF", kBoard});
  std::string menu = EnterBoard(door);
  EXPECT_EQ(menu.find(kRawRule), std::string::npos);
  EXPECT_NE(menu.find("\u2550\u2550\u2550"), std::string::npos) << "the local screen's UTF-8";
  QuitWithStatusZero(door);
  EXPECT_TRUE(SameSettings(door.LineSettings(), door.initialSettings()));
}

// A line the sysop chose is kept; the BBS's signals reach the door itself and
// its exit status is the wrapper's.
TEST(WrapperE2eTest, TheSysopsLineIsKeptAndTheDoorsStatusComesBack) {
  ScopedTempDir dir;
  MakeBoard();
  WriteDropFile("DORINFO1.DEF", "John", "Smith", "COM1", "38400 BAUD,N,8,1", 1, 10);
  DoorProcess door = StartWrapper(CallerLine::kSerialPty, {"DORINFO1.DEF", kBoard});
  EXPECT_NE(door.ReadUntil("Press any key to continue...").find("Reading Configuration..."),
            std::string::npos);
  door.Signal(SIGHUP);
  EXPECT_EQ(door.Wait(), 3);
}

TEST(WrapperE2eTest, DisplayModePassesTheOptionsAndNotTheBoard) {
  struct Case {
    std::vector<std::string> args;
    Env env;
  } cases[] = {
      {{"/F", "/A", "1", kBoard}, {}},
      {{"/f", "/a", "1"}, {{"WALLNOTE_BOARD", kBoard}}},
  };
  for (const Case& c : cases) {
    ScopedTempDir dir;
    MakeBoard();
    for (char id : std::string("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")) {
      WriteFileBytes(std::string(kBoard) + "/wallnote.an" + id,
                     std::string("\r\n|12Slot\xCD|15") + id + "\r\n");
    }
    DoorProcess door = StartWrapper(CallerLine::kLocal, c.args, c.env);
    std::string shown = door.ReadToEnd();
    EXPECT_EQ(door.Wait(), 0);
    ASSERT_GE(shown.size(), 4u);
    char id = shown[shown.size() - 3];
    EXPECT_EQ(shown, "\r\n" + Ansi(12, 0) + "Slot\xCD" + Ansi(15, 0) + id + "\r\n")
        << "port 1 on standard output, in code page 437";
  }
}

TEST(WrapperE2eTest, AMissingBoardOrDropFileIsOneLineAndStatusOne) {
  struct Case {
    std::vector<std::string> args;
    Env env;
  } cases[] = {
      {{}, {}},
      {{"DORINFO1.DEF"}, {{"WALLNOTE_BOARD", ""}}},
      {{"DORINFO1.DEF", "nowhere"}, {}},
      {{"missing.def", kBoard}, {}},
      {{"/F", "/A", "1", "nowhere"}, {}},
  };
  for (const Case& c : cases) {
    ScopedTempDir dir;
    MakeBoard();
    WriteDropFile("DORINFO1.DEF", "John", "Smith", "COM1", "38400 BAUD,N,8,1", 1, 10);
    DoorProcess door = StartWrapper(CallerLine::kLocal, c.args, c.env);
    EXPECT_EQ(door.ReadToEnd(), "");
    EXPECT_EQ(door.Wait(), 1);
    std::string error = door.ConsoleOutput();
    EXPECT_TRUE(error.starts_with("wallnote-door: ")) << error;
    EXPECT_EQ(error.find('\n'), error.size() - 1) << error;
    EXPECT_FALSE(std::filesystem::exists(std::string(kBoard) + "/wallnote.log"));
  }
}

// --help is the usage text, status 0, and starts no visit: nothing is read
// from the caller or written to the board, wherever the wrapper runs.
TEST(WrapperE2eTest, HelpIsTheUsageTextAndStatusZero) {
  struct Case {
    std::string program;
    std::string firstLine;
    std::string lastLine;
  } cases[] = {
      {WALLNOTE_WRAPPER, "usage: wallnote-door DROPFILE [BOARD]         one caller's visit\r\n",
       "For the sysop's commands: wallnote --help\r\n"},
      {WALLNOTE_DIRECT,
       "usage: wallnote-direct   (standard input and output: one caller's connection)\r\n",
       "The exit status is the door's.\r\n"},
  };
  for (const Case& c : cases) {
    ScopedTempDir dir;
    MakeBoard();
    DoorProcess door(CallerLine::kLocal, {"--help"}, {{"WALLNOTE_BOARD", kBoard}}, nullptr, false,
                     c.program);
    const std::string shown = door.ReadToEnd();
    EXPECT_EQ(door.Wait(), 0) << c.program;
    EXPECT_TRUE(shown.starts_with(c.firstLine)) << shown;
    EXPECT_TRUE(shown.ends_with(c.lastLine)) << shown;
    EXPECT_EQ(door.ConsoleOutput(), "") << c.program;
    EXPECT_FALSE(std::filesystem::exists(std::string(kBoard) + "/wallnote.log")) << c.program;
  }
}

// The wrapper in a folder of its own beside a stand-in door that writes
// down where it ran and the arguments it got, one per bracket pair.
void WrapperBesideARecordingDoor() {
  std::filesystem::create_directory("bin");
  std::filesystem::copy_file(WALLNOTE_WRAPPER, "bin/wallnote-door");
  WriteFileBytes("bin/wallnote",
                 "#!/bin/sh\npwd > \"$OLDPWD/ran-in\"\nprintf '[%s]' \"$@\" > \"$OLDPWD/got\"\n");
  std::filesystem::permissions("bin/wallnote", std::filesystem::perms::owner_all);
}

// CDPATH in the BBS's environment: the board folder named is the one
// entered, and nothing reaches the caller's line; each option is passed as
// itself, never split or expanded; a BBS that starts the wrapper by a
// relative path still reaches the door beside it from the board folder.
TEST(WrapperE2eTest, TheBoardFolderAndTheOptionsAreTakenAsGiven) {
  ScopedTempDir dir;
  const std::string here = dir.path();
  MakeBoard();
  std::filesystem::create_directories(std::string("elsewhere/") + kBoard);
  WriteDropFile("DORINFO1.DEF", "John", "Smith", "COM1", "38400 BAUD,N,8,1", 1, 10);
  WrapperBesideARecordingDoor();
  const std::string wrapper = here + "/bin/wallnote-door";
  struct Case {
    std::string program;
    std::vector<std::string> args;
    std::string got;
  };
  const Case cases[] = {
      {wrapper, {"DORINFO1.DEF", kBoard}, "[" + here + "/DORINFO1.DEF]"},
      {wrapper, {"/F", "/*", kBoard}, "[/F][/*]"},
      {wrapper, {"/F", "/A", "1", kBoard}, "[/F][/A][1]"},
      {wrapper, {"/F", "/?", kBoard}, "[/F][/?]"},
      {"bin/wallnote-door", {"DORINFO1.DEF", kBoard}, "[" + here + "/DORINFO1.DEF]"},
      {"bin/wallnote-door", {"/F", "/A", kBoard}, "[/F][/A]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program + " " + c.got);
    std::filesystem::remove("got");
    const ShellRun run =
        RunCommand(c.program, c.args, {{"CDPATH", here + "/elsewhere"}, {"OLDPWD", ""}});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "") << "nothing on the caller's line";
    EXPECT_EQ(ReadFileBytes("ran-in"), here + "/" + kBoard + "\n");
    EXPECT_EQ(ReadFileBytes("got"), c.got);
  }
}

// wallnote-direct, started by any path and told of the door by any path,
// enters the board folder named as it is and runs the door there as
// "wallnote --direct", saying nothing on the caller's line.
TEST(WrapperE2eTest, TheDirectWrapperRunsTheDoorForItsCallerInTheBoardFolder) {
  ScopedTempDir dir;
  const std::string here = dir.path();
  MakeBoard();
  std::filesystem::create_directories(std::string("elsewhere/") + kBoard);
  WrapperBesideARecordingDoor();
  std::filesystem::copy_file(WALLNOTE_DIRECT, "bin/wallnote-direct");
  struct Case {
    std::string program;
    Env env;
  };
  const Case cases[] = {
      {here + "/bin/wallnote-direct", {}},
      {"bin/wallnote-direct", {}},
      {WALLNOTE_DIRECT, {{"WALLNOTE_DOOR", "bin/wallnote"}}},
      {WALLNOTE_DIRECT, {{"WALLNOTE_DOOR", here + "/bin/wallnote"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    std::filesystem::remove("got");
    Env env = c.env;
    env.emplace_back("WALLNOTE_BOARD", kBoard);
    env.emplace_back("CDPATH", here + "/elsewhere");
    env.emplace_back("OLDPWD", "");
    const ShellRun run = RunCommand(c.program, {}, env);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "") << "nothing on the caller's line";
    EXPECT_EQ(ReadFileBytes("ran-in"), here + "/" + kBoard + "\n");
    EXPECT_EQ(ReadFileBytes("got"), "[--direct]");
  }
}

// A drop file whose path holds " /F " is the drop file: the caller's visit,
// not display mode.
TEST(WrapperE2eTest, ADropFilePathHoldingSlashFIsADropFile) {
  ScopedTempDir dir;
  MakeBoard();
  std::filesystem::create_directories("a /F b");
  WriteDropFile("a /F b/DORINFO1.DEF", "John", "Smith", "COM1", "38400 BAUD,N,8,1", 1, 10);
  DoorProcess door = StartWrapper(CallerLine::kStdioPty, {"a /F b/DORINFO1.DEF", kBoard});
  EnterBoard(door);
  QuitWithStatusZero(door);
}

}  // namespace
}  // namespace wallnote
