// The real door binary with the terminals and hand-overs callers use today:
// a telnet client on a TCP socket, arrow keys arriving byte by byte, a
// UTF-8 terminal, a drop file in a folder whose name starts with f, and a
// BBS that logs its doors' standard error.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "board_visits.h"
#include "shell_process.h"
#include "testing/board_files.h"
#include "testing/caller_texts.h"
#include "testing/fakes.h"
#include "testing/test_terminals.h"

namespace wallnote {
namespace {

using namespace std::string_literals;

// A board whose every slot anyone may edit, and a caller at level 10 (or the
// sysop at 100) on COM1.
void WriteBoard(int level, const std::string& dropFile = "DORINFO1.DEF") {
  WriteDropFile(dropFile, "John", "Smith", "COM1", "38400 BAUD,N,8,1", 1, level);
  WriteFileBytes("wallnote.cfg", kTestConfig);
  WriteFileBytes("wallnote.asn", AllAnyone());
}

const std::string kLinePrompt = A(13) + ":" + A(15);

// Takes the caller from the title to the editor's first line of message 1.
void StartEditingMessage1(DoorProcess& door) {
  EnterBoard(door, false);
  door.Send("e");
  door.ReadUntil("Message To Edit (0-9,A-Z): " + A(13));
  door.Send("1");
  door.ReadUntil(kLinePrompt);
}

// Every telnet command of three bytes in what the caller received, in order.
std::string TelnetCommands(const std::string& received) {
  std::string commands;
  for (std::size_t at = received.find('\xff'); at != std::string::npos;
       at = received.find('\xff', at + 3)) {
    commands += received.substr(at, 3);
  }
  return commands;
}

// inetd, systemd's Accept=yes or socat without pty hand the door a TCP
// socket with a telnet client at the far end.
TEST(CallerTerminalsE2eTest, TelnetClientOnATcpSocket) {
  ScopedTempDir dir;
  WriteBoard(10);
  DoorProcess door(CallerLine::kTcpSocket, {"DORINFO1.DEF"});
  // A Linux telnet client's opening: DO SGA, WILL TTYPE, WILL NAWS, and DO
  // ECHO as the answer to the door's offer.
  door.Send("\xff\xfd\x03\xff\xfb\x18\xff\xfb\x1f\xff\xfd\x01");
  const std::string refusals = "\xff\xfe\x18\xff\xfe\x1f";
  std::string seen = door.ReadUntil("Press any key to continue...");
  if (seen.find(refusals) == std::string::npos) seen += door.ReadUntil(refusals);
  EXPECT_TRUE(seen.starts_with("\xff\xfb\x01\xff\xfb\x03\r\n\r\n")) << seen;
  EXPECT_EQ(TelnetCommands(seen), "\xff\xfb\x01\xff\xfb\x03" + refusals)
      << "only the offer and the refusals; no answer to an answer";

  door.Send("x");
  door.ReadUntil(MainPrompt(false));
  door.Send("e");
  door.ReadUntil("Message To Edit (0-9,A-Z): " + A(13));
  door.Send("1");
  door.ReadUntil(kLinePrompt);
  // A typed 255 (IAC IAC), a terminal-type subnegotiation in the middle of
  // the line, and Enter as CR NUL.
  door.Send(
      "a\xff\xff"
      "b\xff\xfa\x18\x00xterm\xff\xf0"
      "c\r\0"s);
  EXPECT_EQ(door.ReadUntil(kLinePrompt),
            "a\xff\xff"
            "bc\r\n" +
                kLinePrompt);
  door.Send("\r\0"s);
  door.ReadUntil("Save Your Message? " + A(11) + "[Yes] " + A(13));
  // With no colour filters there is no colour choice: Yes saves.
  door.Send("\r\0"s);
  EXPECT_TRUE(door.ReadUntil(MainPrompt(false)).ends_with("Saved!\r\n" + MainPrompt(false)));
  door.Send("r");
  door.ReadUntil(" to Read? " + A(13));
  door.Send("1");
  EXPECT_NE(door.ReadUntil(MainPrompt(false))
                .find("a\xff\xff"
                      "bc"),
            std::string::npos)
      << "the 255 of the message goes out doubled";
  door.Send("q");
  EXPECT_TRUE(door.ReadToEnd().ends_with("Now returning you to The Lakeside BBS...\r\n"));
  EXPECT_EQ(door.Wait(), 0);
  const std::string stored = ReadFileBytes("wallnote.an1");
  EXPECT_NE(stored.find("a\xff"
                        "bc|16\r\n"),
            std::string::npos)
      << stored;
  EXPECT_EQ(stored.find("xterm"), std::string::npos);
  EXPECT_EQ(door.ConsoleOutput(), "");
}

// Arrow and function keys whose bytes arrive one by one, as a slow serial
// line brings them, must not start Assign Messages (the A of ESC [ A) or
// anything else at the sysop's prompt: each is one refused key.
TEST(CallerTerminalsE2eTest, ArrowsByteByByteAtTheSysopsPromptRunNothing) {
  ScopedTempDir dir;
  WriteBoard(100);
  DoorProcess door(CallerLine::kStdioPty, {"DORINFO1.DEF"});
  EnterBoard(door, true);
  for (const std::string keys : {"\x1b[A", "\x1bOP", "\x1b[11~", "\x1b[[A"}) {
    for (char byte : keys) {
      door.Send(std::string(1, byte));
      // Well within the time a sequence's next byte may take.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(door.ReadUntil("\a"), "\a");
  }
  door.Send("q");
  EXPECT_TRUE(door.ReadToEnd().starts_with("Quit from Wallnote\r\n"));
  EXPECT_EQ(door.Wait(), 0);
}

// The caller's Up arrow is cut by the type-ahead drop before the next wait:
// ESC [ has arrived, the A comes after. The whole sequence goes.
TEST(CallerTerminalsE2eTest, AnUpArrowStraddlingATypeAheadDropRunsNoCommand) {
  ScopedTempDir dir;
  WriteBoard(100);
  DoorProcess door(CallerLine::kStdioPty, {"DORINFO1.DEF"});
  EnterBoard(door, true);
  door.Send("x\x1b[");
  // The bell goes out after the drop of what followed the x.
  EXPECT_EQ(door.ReadUntil("\a"), "\a");
  door.Send("A");
  door.Send("q");
  const std::string rest = door.ReadToEnd();
  EXPECT_TRUE(rest.starts_with("Quit from Wallnote\r\n")) << rest;
  EXPECT_EQ(rest.find("Assign"), std::string::npos);
  EXPECT_EQ(door.Wait(), 0);
}

// "/F" inside a path is no display mode, and a BBS that logs its doors'
// standard error line by line finds nothing of the visit there.
TEST(CallerTerminalsE2eTest, DropFileUnderAFolderNamedFredAndQuietStandardError) {
  ScopedTempDir dir;
  ASSERT_EQ(mkdir("fred", 0700), 0);
  WriteBoard(10, "fred/DORINFO1.DEF");
  WriteFileBytes("wallnote.an3", "\r\nthree\r\n");
  DoorProcess door(CallerLine::kStdioPty, {dir.path() + "/fred/DORINFO1.DEF"});
  EXPECT_NE(door.ReadUntil("Press any key to continue...").find("Reading Configuration..."),
            std::string::npos);
  door.Send("x");
  door.ReadUntil(MainPrompt(false));
  door.Send("r");
  door.ReadUntil(" to Read? " + A(13));
  door.Send("3");
  door.ReadUntil(MainPrompt(false));
  door.Send("q");
  EXPECT_TRUE(door.ReadToEnd().ends_with("Now returning you to The Lakeside BBS...\r\n"));
  EXPECT_EQ(door.Wait(), 0);
  EXPECT_EQ(door.ConsoleOutput(), "") << "standard error stays empty";
}

// A caller with a UTF-8 terminal and no BBS in between types accented
// letters and reads them back; the board stores code page 437.
TEST(CallerTerminalsE2eTest, Utf8CallerTypesEteAndReadsItBack) {
  ScopedTempDir dir;
  WriteBoard(10);
  DoorProcess door(CallerLine::kStdioPty, {"DORINFO1.DEF"}, {{"WALLNOTE_CHARSET", "utf-8"}});
  StartEditingMessage1(door);
  // A euro sign has no code page 437 byte: one bell, nothing stored.
  door.Send("\xc3\xa9t\xc3\xa9\xe2\x82\xac\r");
  EXPECT_EQ(door.ReadUntil(kLinePrompt), "\xc3\xa9t\xc3\xa9\a\r\n" + kLinePrompt);
  door.Send("\r");
  door.ReadUntil("Save Your Message? " + A(11) + "[Yes] " + A(13));
  door.Send("\r");
  EXPECT_TRUE(door.ReadUntil(MainPrompt(false)).ends_with("Saved!\r\n" + MainPrompt(false)));
  door.Send("r");
  door.ReadUntil(" to Read? " + A(13));
  door.Send("1");
  const std::string shown = door.ReadUntil(MainPrompt(false));
  EXPECT_NE(shown.find("\xc3\xa9t\xc3\xa9"), std::string::npos) << shown;
  EXPECT_NE(shown.find("\xe2\x95\x90\xe2\x95\x90"), std::string::npos) << "the rule as UTF-8";
  EXPECT_EQ(shown.find('\xcd'), std::string::npos) << "no code page 437 byte reaches the caller";
  door.Send("q");
  door.ReadToEnd();
  EXPECT_EQ(door.Wait(), 0);
  EXPECT_NE(ReadFileBytes("wallnote.an1").find("\x82t\x82|16\r\n"), std::string::npos);
}

// The wrapper of the socket recipes: each connection is a visit of the
// caller its settings make (a Guest at level 0 unless they say otherwise),
// and nothing is written for it outside the board: a visit killed with
// SIGKILL leaves nothing in TMPDIR (the wrapper's drop-file folder, made with
// mktemp -d, once stayed there).
TEST(CallerTerminalsE2eTest, DirectWrapperWritesNothingForAConnection) {
  ScopedTempDir dir;
  ASSERT_EQ(mkdir("board", 0700), 0);
  ASSERT_EQ(mkdir("tmp", 0700), 0);
  WriteFileBytes("board/wallnote.cfg", kTestConfig);
  WriteFileBytes("board/wallnote.asn", AllAnyone());
  struct Case {
    std::vector<std::pair<std::string, std::string>> env;
    std::string name;
    bool sysop;
    bool killed;  // SIGKILL at the main prompt, where the caller quits otherwise
  };
  const Case cases[] = {
      {{}, "Guest", false, false},
      {{{"WALLNOTE_DIRECT_NAME", "Mary Jane Doe\r\nX"}, {"WALLNOTE_DIRECT_LEVEL", "100"}},
       "Mary Jane DoeX",
       true,
       false},
      {{{"WALLNOTE_DIRECT_LEVEL", "100; rm -rf /"}}, "Guest", false, false},
      {{{"WALLNOTE_DIRECT_NAME", "Killed Caller"}}, "Killed Caller", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::pair<std::string, std::string>> env = c.env;
    env.emplace_back("WALLNOTE_BOARD", dir.path() + "/board");
    env.emplace_back("TMPDIR", dir.path() + "/tmp");
    DoorProcess door(CallerLine::kTcpSocket, {}, env, nullptr, false, WALLNOTE_DIRECT);
    // The wrapper has the door ask for the terminal type; a BBS terminal's
    // name settles the charset at once.
    door.Send("\xff\xfb\x18\xff\xfa\x18\x00"s + "ANSI\xff\xf0");
    const std::string title = door.ReadUntil("Press any key to continue...");
    EXPECT_TRUE(title.starts_with("\xff\xfb\x01\xff\xfb\x03\xff\xfd\x18")) << title;
    EXPECT_EQ(title.find("\x1b[6n"), std::string::npos) << "no probe after a decisive name";
    door.Send("x");
    door.ReadUntil(MainPrompt(c.sysop));
    EXPECT_TRUE(std::filesystem::is_empty("tmp")) << "nothing written for the visit";
    const std::string log = ReadFileBytes("board/wallnote.log");
    EXPECT_TRUE(log.ends_with(" **** ENTERED: " + c.name + "\r\n")) << log;
    if (c.killed) {
      door.Signal(SIGKILL);
      EXPECT_EQ(door.Wait(), 128 + SIGKILL);
      EXPECT_EQ(ReadFileBytes("board/wallnote.log"), log);
    } else {
      door.Send("q");
      EXPECT_TRUE(door.ReadToEnd().ends_with("Now returning you to Wallnote...\r\n"));
      EXPECT_EQ(door.Wait(), 0);
      EXPECT_TRUE(
          ReadFileBytes("board/wallnote.log").ends_with(" ***** EXITED: " + c.name + "\r\n"));
    }
    EXPECT_TRUE(std::filesystem::is_empty("tmp"));
  }
  // The door's own option takes no operand: the wrapper enters the board.
  const ShellRun wrong = RunWallnote({"--direct", "board"});
  EXPECT_EQ(wrong.status, 1);
  EXPECT_EQ(wrong.out, "");
  EXPECT_EQ(wrong.err, "wallnote: usage: wallnote --direct\n");
}

// A raw client (nc, plink -raw, a terminal that turns CR into LF) sends a
// lone LF for Enter; on a socket and on a pty it ends the line, ends the
// message and takes the default at "Save Your Message?".
TEST(CallerTerminalsE2eTest, ALoneLfIsEnterOnEveryLine) {
  for (const CallerLine line : {CallerLine::kTcpSocket, CallerLine::kStdioPty}) {
    ScopedTempDir dir;
    WriteBoard(10);
    DoorProcess door(line, {"DORINFO1.DEF"});
    StartEditingMessage1(door);
    door.Send("one\n");
    EXPECT_EQ(door.ReadUntil(kLinePrompt), "one\r\n" + kLinePrompt);
    door.Send("two\n");
    EXPECT_EQ(door.ReadUntil(kLinePrompt), "two\r\n" + kLinePrompt);
    door.Send("\n");
    door.ReadUntil("Save Your Message? " + A(11) + "[Yes] " + A(13));
    door.Send("\n");
    EXPECT_TRUE(door.ReadUntil(MainPrompt(false)).ends_with("Saved!\r\n" + MainPrompt(false)));
    door.Send("q");
    door.ReadToEnd();
    EXPECT_EQ(door.Wait(), 0);
    EXPECT_NE(ReadFileBytes("wallnote.an1").find("\r\none|16\r\ntwo|16\r\n"), std::string::npos)
        << ReadFileBytes("wallnote.an1");
  }
}

// A key typed right after a lone ESC, before the door can know the ESC
// stands alone, answers the prompt: the ESC gets the bell, the key its
// command.
TEST(CallerTerminalsE2eTest, AKeyRightAfterALoneEscIsTaken) {
  for (const CallerLine line : {CallerLine::kTcpSocket, CallerLine::kStdioPty}) {
    ScopedTempDir dir;
    WriteBoard(10);
    DoorProcess door(line, {"DORINFO1.DEF"});
    EnterBoard(door, false);
    door.Send("\x1b");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    door.Send("q");
    const std::string rest = door.ReadToEnd();
    EXPECT_TRUE(rest.starts_with("\aQuit from Wallnote\r\n")) << rest;
    EXPECT_EQ(door.Wait(), 0);
  }
}

// WALLNOTE_CHARSET=auto: a telnet client's terminal type decides, and
// where it says nothing the probe's cursor report does; a terminal that
// never answers gets code page 437 after a second, and its late report is no
// key at the prompt. The console sees none of it.
TEST(CallerTerminalsE2eTest, AutoCharsetFindsEachCallersTerminal) {
  struct Case {
    const char* name;
    CallerLine line;
    std::string terminalType;  // sent when asked, on a telnet line
    std::string report;        // the answer to the probe, if any
    bool utf8;
  };
  const std::string rule = "\xe2\x95\x90";
  const Case cases[] = {
      {"telnet UTF-8 terminal", CallerLine::kTcpSocket, "XTERM", "\x1b[24;2R", true},
      {"telnet SyncTERM", CallerLine::kTcpSocket, "SyncTERM", "", false},
      {"telnet code page 437 terminal", CallerLine::kTcpSocket, "VT100", "\x1b[1;3R", false},
      {"pty UTF-8 terminal", CallerLine::kStdioPty, "", "\x1b[2;2R", true},
      {"pty terminal that never answers", CallerLine::kStdioPty, "", "", false},
  };
  for (const Case& c : cases) {
    ScopedTempDir dir;
    WriteBoard(10);
    DoorProcess door(c.line, {"DORINFO1.DEF"}, {{"WALLNOTE_CHARSET", "auto"}});
    std::string seen;
    if (c.line == CallerLine::kTcpSocket) {
      seen += door.ReadUntil("\xff\xfd\x18");
      door.Send("\xff\xfb\x18");
      seen += door.ReadUntil("\xff\xfa\x18\x01\xff\xf0");
      door.Send("\xff\xfa\x18\x00"s + c.terminalType + "\xff\xf0");
    }
    if (!c.report.empty()) {
      seen += door.ReadUntil("\r\xc3\xa9\x1b[6n\r  \r");
      door.Send(c.report);
    }
    seen += door.ReadUntil("Press any key to continue...");
    const bool probed = !c.report.empty() || c.terminalType.empty();
    EXPECT_EQ(seen.find("\x1b[6n") != std::string::npos, probed) << c.name;
    door.Send("x");
    seen += door.ReadUntil(MainPrompt(false));
    EXPECT_EQ(seen.find(rule) != std::string::npos, c.utf8) << c.name << ": " << seen;
    EXPECT_EQ(seen.find('\xcd') != std::string::npos, !c.utf8) << c.name;
    // The report of a terminal that answers late is no key: no bell before
    // the quit.
    if (probed && c.report.empty()) door.Send("\x1b[9;3R");
    door.Send("q");
    const std::string rest = door.ReadToEnd();
    EXPECT_EQ(rest.find('\a'), std::string::npos) << c.name << ": " << rest;
    EXPECT_EQ(door.Wait(), 0) << c.name;
    EXPECT_EQ(door.ConsoleOutput(), "") << c.name;
  }
}

// A message pasted into the editor arrives in one piece: on a socket and on
// a pty every line of it is stored.
TEST(CallerTerminalsE2eTest, APastedMessageIsStoredWhole) {
  for (const CallerLine line : {CallerLine::kTcpSocket, CallerLine::kStdioPty}) {
    ScopedTempDir dir;
    WriteBoard(10);
    DoorProcess door(line, {"DORINFO1.DEF"});
    StartEditingMessage1(door);
    door.Send("one\rtwo\rthree\r\r");
    door.ReadUntil("Save Your Message? " + A(11) + "[Yes] " + A(13));
    door.Send("\r");
    EXPECT_TRUE(door.ReadUntil(MainPrompt(false)).ends_with("Saved!\r\n" + MainPrompt(false)));
    door.Send("q");
    door.ReadToEnd();
    EXPECT_EQ(door.Wait(), 0);
    EXPECT_NE(ReadFileBytes("wallnote.an1").find("\r\none|16\r\ntwo|16\r\nthree|16\r\n"),
              std::string::npos)
        << ReadFileBytes("wallnote.an1");
  }
}

// A caller who hangs up at the colour question after "Save? Yes" keeps the
// message, and the log says what happened: the edit, then the hang-up.
TEST(CallerTerminalsE2eTest, AHangUpAtTheColourQuestionKeepsTheMessage) {
  for (const CallerLine line : {CallerLine::kTcpSocket, CallerLine::kStdioPty}) {
    ScopedTempDir dir;
    WriteBoard(10);
    WriteFileBytes("wallnote.col", "Rainbow,12,14\r\n");
    DoorProcess door(line, {"DORINFO1.DEF"});
    StartEditingMessage1(door);
    door.Send("kept\r");
    door.ReadUntil(kLinePrompt);
    door.Send("\r");
    door.ReadUntil("Save Your Message? " + A(11) + "[Yes] " + A(13));
    door.Send("\r");
    door.ReadUntil("View Filters? " + A(13));
    door.HangUp();
    EXPECT_EQ(door.Wait(), 3);
    EXPECT_NE(ReadFileBytes("wallnote.an1").find("\r\n|15kept|16\r\n"), std::string::npos)
        << ReadFileBytes("wallnote.an1");
    const std::vector<std::string> log = CrLfLines(ReadFileBytes("wallnote.log"));
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(LogText(log[log.size() - 2]), "***** EDITED: MESSAGE 1");
    EXPECT_EQ(LogText(log.back()), "**** HUNG UP: John Smith");
  }
}

}  // namespace
}  // namespace wallnote
