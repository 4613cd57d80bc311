// The real door binary on pseudo-terminals: start-up, the caller's line
// settings, the ways out.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>

#include "door_process.h"
#include "testing/board_files.h"
#include "testing/caller_texts.h"
#include "testing/fakes.h"
#include "testing/test_terminals.h"

namespace wallnote {
namespace {

// An empty command line and a drop file name that does not exist must end alike: the full usage
// text on the local screen and status 1. The text is compared whole, so a changed word or line end
// fails here.
TEST(StartupE2eTest, UsageTextOnTheLocalScreen) {
  ScopedTempDir dir;
  for (std::vector<std::string> args : {std::vector<std::string>{}, {"missing.def"}}) {
    DoorProcess door(CallerLine::kLocal, args);
    EXPECT_EQ(door.ReadToEnd(),
              "\r\nERROR: Missing Command Line Parameters!\r\n\r\n"
              "<USE> WALLNOTE.EXE C:\\RENEGADE\\DORINFO1.DEF (or other such path to "
              "DORINFO1.DEF)\r\n"
              "<USE> WALLNOTE.EXE /F to display a message (no ANSI)\r\n"
              "<USE> WALLNOTE.EXE /F /A to display a message (ANSI)\r\n"
              "For the sysop's commands: wallnote --help\r\n\r\n");
    EXPECT_EQ(door.Wait(), 1);
  }
  // Checked after both runs: a start refused this early must not leave a log behind.
  EXPECT_FALSE(std::filesystem::exists("wallnote.log"));
}

// Also when standard error is the caller's terminal too, as inetd hands it
// over: the local screen must not reach the caller a second time.
TEST(StartupE2eTest, MissingConfigurationOverStandardIo) {
  for (CallerLine line : {CallerLine::kStdioPty, CallerLine::kInetdPty}) {
    ScopedTempDir dir;
    WriteDropFile("DORINFO1.DEF", "John", "Smith", "COM1", "38400 BAUD,N,8,1", 1, 10);
    DoorProcess door(line, {"DORINFO1.DEF"});
    // Comparing the whole output, not just searching it, is what catches a second copy: on
    // kInetdPty standard error leads to the same terminal, so mirrored text would show up in this
    // string.
    EXPECT_EQ(door.ReadToEnd(), "\r\n\r\n" + Ansi(12, 0) +
                                    "WALLNOTE.CFG Missing! Please Notify SysOp As Soon As "
                                    "Possible.\r\n" +
                                    Farewell());
    // A missing configuration still counts as an orderly end, status 0. The usage error gives 1, a
    // lost caller 3 and an unexpected error 2.
    EXPECT_EQ(door.Wait(), 0);
    std::string log = ReadFileBytes("wallnote.log");
    // Log lines begin with the date and time, which vary, so the comparison starts at the space
    // after them.
    EXPECT_TRUE(log.ends_with(" ***** EXITED: John Smith\r\n")) << log;
    // The visit stopped before the board was entered, so the log has an exit line with no entry
    // line to match.
    EXPECT_EQ(log.find("ENTERED"), std::string::npos);
  }
}

TEST(StartupE2eTest, NormalStartAndQuitOverStandardIo) {
  ScopedTempDir dir;
  WriteDropFile("DORINFO1.DEF", "John", "Smith", "COM10", "115200 BAUD,N,8,1", 1, 10);
  WriteFileBytes("wallnote.cfg", kTestConfig);
  // With the assignment file in place, start-up goes from the configuration straight to reading
  // it. Without the file the door first reports creating the board, and the exact text expected
  // below would not match.
  WriteFileBytes("wallnote.asn", AllAnyone());
  DoorProcess door(CallerLine::kStdioPty, {"DORINFO1.DEF"});
  const std::string pressKey = Ansi(15, 0) + "Press any key to continue...";
  EXPECT_EQ(door.ReadUntil(pressKey), "\r\n\r\n" + Ansi(13, 0) +
                                          "Reading Configuration...\r\n"
                                          "Reading assignment file...\r\n" +
                                          kAnsiClear + Ansi(12, 0) + Centred("Wallnote 1.0r", 13) +
                                          "\r\n" + "\r\n" + pressKey);
  // The door is now waiting at the title for a key, so these are the settings it runs with, not
  // those it found or will leave.
  termios running = door.LineSettings();
  // With ICANON off a key arrives without waiting for Enter, with ECHO off the terminal does not
  // repeat it, and with ISIG off Ctrl-C is a plain byte and not a signal.
  EXPECT_EQ(running.c_lflag & (ECHO | ICANON | ISIG), 0u) << "the cooked pty is made raw";
  EXPECT_EQ(running.c_oflag & OPOST, 0u);
  // ICRNL would turn Enter's carriage return into a line feed, ISTRIP would cut code page 437
  // bytes down to seven bits, and IXON would keep Ctrl-S and Ctrl-Q from reaching the door.
  EXPECT_EQ(running.c_iflag & (ICRNL | ISTRIP | IXON), 0u);
  // On standard I/O the drop file's 115200 is not applied: speed and character format are compared
  // with what the terminal had before the door started.
  EXPECT_EQ(cfgetospeed(&running), cfgetospeed(&door.initialSettings())) << "speed untouched";
  EXPECT_EQ(running.c_cflag, door.initialSettings().c_cflag) << "parity and size untouched";

  door.Send("x");
  const std::string menu = kAnsiClear + CallerMenu() + MainPrompt(false);
  EXPECT_EQ(door.ReadUntil(MainPrompt(false)), menu);
  door.Send("p");
  // A key the menu does not offer is answered by the bell alone. The exact match shows nothing
  // came before it, and the exact match after Q shows the menu was not drawn again.
  EXPECT_EQ(door.ReadUntil("\a"), "\a");
  door.Send("Q");
  EXPECT_EQ(door.ReadToEnd(), "Quit from Wallnote\r\n" + Farewell());
  EXPECT_EQ(door.Wait(), 0);
  // Read after Wait, so this is the state the door left behind, not one it passed through.
  EXPECT_TRUE(SameSettings(door.LineSettings(), door.initialSettings()));
  std::string log = ReadFileBytes("wallnote.log");
  EXPECT_NE(log.find(" **** ENTERED: John Smith\r\n"), std::string::npos) << log;
  EXPECT_TRUE(log.ends_with(" ***** EXITED: John Smith\r\n")) << log;
}

// A Linux pseudo-terminal always reports eight data bits and no parity, so
// the line format is checked where the settings are made (serial_link_test);
// here the speed, the flow control and raw mode are.
TEST(StartupE2eTest, SerialDeviceGetsTheDropFileSettingsAndGetsThemBack) {
  struct Case {
    const char* speedLine;
    speed_t speed;
  };
  // The last row has no rate of its own: the standard termios constants go from B9600 to B19200,
  // so 14400 is expected to become 19200, the next one up. The other rows map to the constant of
  // the same number.
  const Case cases[] = {
      {"38400 BAUD,N,8,1", B38400},
      {"2400 BAUD,E,7,1", B2400},
      {"115200 BAUD,O,8,1", B115200},
      {"14400 BAUD,N,8,1", B19200},
  };
  for (const Case& c : cases) {
    ScopedTempDir dir;
    WriteDropFile("DORINFO1.DEF", "John", "Smith", "COM1", c.speedLine, 1, 10);
    WriteFileBytes("wallnote.cfg", kTestConfig);
    // The line starts out different from what the door should set: 9600 is no row's result, echo
    // and line mode are on, and a zeroed structure has no flow control. So each check below sees a
    // real change, and the comparison at the end sees a real restoration.
    termios found{};
    cfmakeraw(&found);
    found.c_lflag |= ECHO | ICANON;
    cfsetspeed(&found, B9600);
    DoorProcess door(CallerLine::kSerialPty, {"DORINFO1.DEF"}, {}, &found);
    const termios before = door.initialSettings();
    door.ReadUntil("Press any key to continue...");
    termios running = door.LineSettings();
    EXPECT_EQ(cfgetospeed(&running), c.speed) << c.speedLine;
    EXPECT_NE(running.c_cflag & CRTSCTS, 0u) << c.speedLine;
    // Compared with both bits, since a test for non-zero would pass with just one of them set. The
    // cast gives both sides the same unsigned type.
    EXPECT_EQ(running.c_iflag & (IXON | IXOFF), static_cast<tcflag_t>(IXON | IXOFF));
    EXPECT_EQ(running.c_lflag & (ECHO | ICANON), 0u);
    door.Send("x");
    door.ReadUntil("* ");
    door.Send("q");
    EXPECT_TRUE(door.ReadToEnd().ends_with("Now returning you to The Lakeside BBS...\r\n"));
    EXPECT_EQ(door.Wait(), 0);
    EXPECT_TRUE(SameSettings(door.LineSettings(), before)) << c.speedLine;
    // On a serial line standard error is the local screen and carries a copy of the visit. With a
    // separate console terminal the copy goes there and standard error stays empty, as the hang-up
    // test checks.
    EXPECT_NE(door.ConsoleOutput().find("Reading Configuration..."), std::string::npos)
        << "the local screen mirrors the visit";
  }
}

// Port 2 is still a caller's line, but a speed of 0 means its rate is not to be set. In termios B0
// asks for the modem lines to be dropped, so passing the 0 on would cut the caller off. The line
// starts at 1200 and must still be there while the door runs.
TEST(StartupE2eTest, SpeedZeroLeavesTheLineAsFound) {
  ScopedTempDir dir;
  WriteDropFile("DORINFO1.DEF", "John", "Smith", "COM2", "0 BAUD,N,8,1", 1, 10);
  WriteFileBytes("wallnote.cfg", kTestConfig);
  termios found{};
  cfmakeraw(&found);
  cfsetspeed(&found, B1200);
  DoorProcess door(CallerLine::kSerialPty, {"DORINFO1.DEF"}, {}, &found);
  door.ReadUntil("Press any key to continue...");
  termios running = door.LineSettings();
  EXPECT_EQ(cfgetospeed(&running), static_cast<speed_t>(B1200));
  door.HangUp();
  EXPECT_EQ(door.Wait(), 3);
}

// Reads from the sysop's console until text has arrived (or a few seconds pass).
std::string ReadConsoleUntil(int fd, const std::string& text) {
  std::string seen;
  // Searching all that was gathered, not the newest piece, finds a text split over two reads. With
  // a silent terminal 250 tries of 20 ms make 5 seconds; each read uses up a try too, so steady
  // output can end the loop sooner.
  for (int tries = 0; tries < 250 && seen.find(text) == std::string::npos; ++tries) {
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, 20) <= 0) continue;
    char buffer[4096];
    ssize_t n = read(fd, buffer, sizeof buffer);
    // End of file or an error, such as the door's side being closed, ends the wait early.
    if (n <= 0) break;
    seen.append(buffer, static_cast<std::size_t>(n));
  }
  // The result may lack the text, or run past it by whatever came in the same read, so callers
  // check what they got.
  return seen;
}

TEST(StartupE2eTest, HangUpEndsTheVisitWithStatusThree) {
  ScopedTempDir dir;
  WriteDropFile("DORINFO1.DEF", "John", "Smith", "COM1", "38400 BAUD,N,8,1", 1, 10);
  WriteFileBytes("wallnote.cfg", kTestConfig);
  // The sysop watches on a terminal of its own: standard error shows
  // nothing of a visit.
  DoorProcess door(CallerLine::kStdioPty, {"DORINFO1.DEF"}, {}, nullptr, true);
  door.ReadUntil("Press any key to continue...");
  // Takes the start-up text off the console first, so that what is read after the hang-up begins
  // with the door's message about it, as starts_with below requires.
  ReadConsoleUntil(door.consoleMaster(), "Press any key to continue...");
  door.HangUp();
  EXPECT_EQ(door.Wait(), 3);
  std::string log = ReadFileBytes("wallnote.log");
  EXPECT_NE(log.find("ENTERED"), std::string::npos);
  EXPECT_TRUE(log.ends_with(" **** HUNG UP: John Smith\r\n")) << log;
  // The hung-up line takes the place of the exit line; a visit gets one or the other.
  EXPECT_EQ(log.find("EXITED"), std::string::npos);
  const std::string local = ReadConsoleUntil(door.consoleMaster(), "Caller hung up.\r\n");
  EXPECT_TRUE(local.starts_with("\r\nCaller hung up.\r\n")) << local;
  EXPECT_EQ(door.ConsoleOutput(), "");
  // However abruptly the visit ends, no temporary file may stay in the board folder.
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    EXPECT_FALSE(entry.path().string().ends_with(".tmp")) << entry.path();
  }
}

TEST(StartupE2eTest, SignalsFromTheBbsRestoreTheLine) {
  // Left to their default action these signals would kill the door on the spot, with the line
  // still raw and no log entry. They must instead end the visit as a hang-up does, with status 3.
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    ScopedTempDir dir;
    WriteDropFile("DORINFO1.DEF", "John", "Smith", "COM1", "38400 BAUD,N,8,1", 1, 10);
    WriteFileBytes("wallnote.cfg", kTestConfig);
    DoorProcess door(CallerLine::kSerialPty, {"DORINFO1.DEF"});
    door.ReadUntil("Press any key to continue...");
    door.Signal(signal);
    EXPECT_EQ(door.Wait(), 3) << signal;
    EXPECT_TRUE(SameSettings(door.LineSettings(), door.initialSettings())) << signal;
    EXPECT_TRUE(ReadFileBytes("wallnote.log").ends_with(" **** HUNG UP: John Smith\r\n")) << signal;
    EXPECT_NE(door.ConsoleOutput().find("\r\nCaller hung up.\r\n"), std::string::npos) << signal;
  }
}

TEST(StartupE2eTest, ShortDropFileReachesTheHandler) {
  ScopedTempDir dir;
  // Ten lines, one short of what the door reads: the next test adds an eleventh, "10", and gets
  // past this point.
  WriteFileBytes("DORINFO1.DEF",
                 "B\r\nS\r\nY\r\nCOM1\r\n2400 BAUD,N,8,1\r\n0\r\nJ\r\nD\r\nT\r\n1\r\n");
  // The second run shows that wallnote.bug is appended to, not replaced: two runs leave two
  // identical lines.
  for (int run = 1; run <= 2; ++run) {
    DoorProcess door(CallerLine::kStdioPty, {"DORINFO1.DEF"});
    EXPECT_EQ(door.ReadToEnd(), "") << "no line is open yet";
    EXPECT_EQ(door.Wait(), 2);
    EXPECT_EQ(door.ConsoleOutput(), "UNEXPECTED ERROR OCCURRED! Error 62 at location 1\r\n\r\n");
  }
  EXPECT_EQ(ReadFileBytes("wallnote.bug"), "Error 62 at location 1\r\nError 62 at location 1\r\n");
}

// A board folder the door cannot write leaves the sysop no wallnote.bug, so
// standard error gets one line that says where and why; a caller whose line
// is standard error too has already been told and gets nothing more.
TEST(StartupE2eTest, AnUnwritableErrorFileLeavesOneLineOnStandardError) {
  const std::string shortDropFile =
      "B\r\nS\r\nY\r\nCOM1\r\n2400 BAUD,N,8,1\r\n0\r\nJ\r\nD\r\nT\r\n1\r\n";
  // shownBefore is what standard error holds ahead of the extra line. A failure while reading the
  // drop file is reported there because no caller's line is open; one during the visit is not, so
  // that row expects an empty string.
  struct Case {
    const char* stage;
    std::string dropFile;
    bool assignmentFileUnreadable;
    std::string error;
    std::string shownBefore;
  } cases[] = {
      {"reading the drop file", shortDropFile, false, "Error 62 at location 1",
       "UNEXPECTED ERROR OCCURRED! Error 62 at location 1\r\n\r\n"},
      {"in the visit", shortDropFile + "10\r\n", true, "Error 75 at location 3", ""},
  };
  for (const Case& c : cases) {
    for (CallerLine line : {CallerLine::kStdioPty, CallerLine::kInetdPty}) {
      ScopedTempDir dir;
      WriteFileBytes("DORINFO1.DEF", c.dropFile);
      WriteFileBytes("wallnote.cfg", kTestConfig);
      // A folder under the file's name cannot be opened for writing by any user, so this also
      // works when the tests run as root, where permission bits would not stop the door. The same
      // trick makes wallnote.asn exist yet be unreadable.
      std::filesystem::create_directory("wallnote.bug");
      if (c.assignmentFileUnreadable) std::filesystem::create_directory("wallnote.asn");
      DoorProcess door(line, {"DORINFO1.DEF"});
      const std::string received = door.ReadToEnd();
      EXPECT_EQ(door.Wait(), 2) << c.stage;
      // The second row, for instance, gives "wallnote: Error 75 at location 3, and wallnote.bug
      // in", then the folder. The uid is the test's own, which the door inherits, and the line
      // ends in a bare line feed.
      const std::string told = "wallnote: " + c.error + ", and wallnote.bug in " + dir.path() +
                               " cannot be written either (error 75): the user the door runs as" +
                               " (uid " + std::to_string(geteuid()) +
                               ") must be able to write the board folder\n";
      if (line == CallerLine::kStdioPty) {
        EXPECT_EQ(door.ConsoleOutput(), c.shownBefore + told) << c.stage;
      } else {
        EXPECT_EQ(received.find("wallnote.bug"), std::string::npos) << c.stage << received;
      }
    }
  }
}

TEST(StartupE2eTest, DisplayModeShowsOneMessage) {
  ScopedTempDir dir;
  // The test does not fix which message the door picks, so all 36 slots are filled, each with its
  // own id as the last character before the line end.
  for (char id : std::string("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")) {
    WriteFileBytes(std::string("wallnote.an") + id, std::string("\r\n|12Slot |15") + id + "\r\n");
  }
  struct Case {
    const char* args;
    bool ansi;
  };
  // The options go in as one argument holding spaces, "/f /a 1", and in either letter case.
  for (const Case& c : {Case{"/f /a 1", true}, Case{"/F 1", false}}) {
    DoorProcess door(CallerLine::kStdioPty, {c.args});
    std::string shown = door.ReadToEnd();
    EXPECT_EQ(door.Wait(), 0);
    // Guards the index below: sizes are unsigned, so size() - 3 on a shorter output would wrap
    // round to a huge number.
    ASSERT_GE(shown.size(), 4u) << c.args;
    // The output ends with the id, a carriage return and a line feed, so the id is third from the
    // end. The whole text is then rebuilt from it: with /a the codes |12 and |15 become colour
    // sequences, without it they vanish.
    char id = shown[shown.size() - 3];
    EXPECT_EQ(shown, c.ansi ? "\r\n" + Ansi(12, 0) + "Slot " + Ansi(15, 0) + id + "\r\n"
                            : std::string("\r\nSlot ") + id + "\r\n")
        << c.args;
  }
  EXPECT_FALSE(std::filesystem::exists("wallnote.log")) << "display mode logs nothing";
}

}  // namespace
}  // namespace wallnote

namespace wallnote {
namespace {

TEST(StartupE2eTest, ConsoleTerminalMirrorsTheVisitTakesKeysAndIsRestored) {
  // 0 stands for quitting by key, SIGTERM for being ended by the BBS. Both terminals, the caller's
  // and the console, must be restored either way.
  for (int ending : {0, SIGTERM}) {
    ScopedTempDir dir;
    WriteDropFile("DORINFO1.DEF", "John", "Smith", "COM1", "38400 BAUD,N,8,1", 1, 10);
    WriteFileBytes("wallnote.cfg", kTestConfig);
    DoorProcess door(CallerLine::kStdioPty, {"DORINFO1.DEF"}, {}, nullptr, true);
    door.ReadUntil("Press any key to continue...");
    // The local screen shows code page 437 as UTF-8: the menu's rule line.
    std::string local = ReadConsoleUntil(door.consoleMaster(), "Press any key to continue...");
    EXPECT_NE(local.find("Reading Configuration..."), std::string::npos);
    termios running = door.ConsoleSettings();
    EXPECT_EQ(running.c_lflag & (ECHO | ICANON | ISIG), 0u);
    // The sysop answers in place of the caller.
    WriteOrThrow(door.consoleMaster(), "x");
    door.ReadUntil(MainPrompt(false));
    // These three bytes are the UTF-8 form of U+2550, which code page 437 has at 0xCD. The result
    // is searched again because the helper also returns when its time runs out.
    EXPECT_NE(ReadConsoleUntil(door.consoleMaster(), "\xE2\x95\x90").find("\xE2\x95\x90"),
              std::string::npos);
    if (ending == SIGTERM) {
      door.Signal(SIGTERM);
      EXPECT_EQ(door.Wait(), 3);
    } else {
      WriteOrThrow(door.consoleMaster(), "q");
      door.ReadToEnd();
      EXPECT_EQ(door.Wait(), 0);
    }
    EXPECT_TRUE(SameSettings(door.ConsoleSettings(), door.initialConsoleSettings())) << ending;
    EXPECT_TRUE(SameSettings(door.LineSettings(), door.initialSettings())) << ending;
  }
}

TEST(StartupE2eTest, LocalVisitRestoresTheSysopsTerminal) {
  ScopedTempDir dir;
  WriteDropFile("DORINFO1.DEF", "Alex", "Keeper", "COM0", "0 BAUD,N,8,1", 1, 255);
  WriteFileBytes("wallnote.cfg", kTestConfig);
  // Both rounds share one folder, so the second adds to the first one's log; that is why just the
  // end of the log is checked.
  for (bool hangUp : {false, true}) {
    DoorProcess door(CallerLine::kLocal, {"DORINFO1.DEF"});
    door.ReadUntil("Press any key to continue...");
    EXPECT_EQ(door.LineSettings().c_lflag & (ECHO | ICANON), 0u);
    door.Send("x");
    door.ReadUntil("* ");
    if (hangUp) {
      // The sysop's terminal window closes: the keyboard is gone for good.
      door.HangUp();
      EXPECT_EQ(door.Wait(), 3);
      EXPECT_TRUE(ReadFileBytes("wallnote.log").ends_with(" **** HUNG UP: Alex Keeper\r\n"));
      // With the terminal gone there is no farewell to read and no settings to compare.
      continue;
    }
    door.Send("q");
    // The sysop's terminal gets its own colours back after the farewell.
    EXPECT_TRUE(door.ReadToEnd().ends_with("Now returning you to The Lakeside BBS...\r\n\x1b[0m"));
    EXPECT_EQ(door.Wait(), 0);
    EXPECT_TRUE(SameSettings(door.LineSettings(), door.initialSettings()));
  }
}

}  // namespace
}  // namespace wallnote

namespace wallnote {
namespace {

// With descriptor 0 closed, the next file a process opens gets that number, so an open standard
// input says nothing about where the caller is. The visit must still run over the serial line.
TEST(StartupE2eTest, ClosedStandardInputIsNotTakenForTheLine) {
  ScopedTempDir dir;
  WriteDropFile("DORINFO1.DEF", "John", "Smith", "COM1", "38400 BAUD,N,8,1", 1, 10);
  WriteFileBytes("wallnote.cfg", kTestConfig);
  DoorProcess door(CallerLine::kSerialPtyClosedStdin, {"DORINFO1.DEF"});
  door.ReadUntil("Press any key to continue...");
  // A byte above 0x7F must do as "any key", and be used up by it: the exact text after q shows
  // that nothing was left over for the menu.
  door.Send("\x82");
  door.ReadUntil(MainPrompt(false));
  door.Send("q");
  EXPECT_EQ(door.ReadToEnd(), "Quit from Wallnote\r\n" + Farewell());
  EXPECT_EQ(door.Wait(), 0);
}

}  // namespace
}  // namespace wallnote
