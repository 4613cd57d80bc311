// The door server end to end: the real door started on a loopback TCP
// connection per caller, as inetd or systemd's Accept=yes start it, with the
// test as the RLogin client of each BBS (or the BBS's caller through
// wallnote --connect).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "board_visits.h"
#include "platform/files.h"
#include "rlogin_call.h"
#include "terminal/charset_detection.h"
#include "testing/caller_texts.h"
#include "testing/fakes.h"
#include "visit/hashed_secret.h"

namespace wallnote {
namespace {

using namespace std::string_literals;

// A fixed salt makes the hashed secrets in the table the same on every run.
const std::string kSalt = "5a17ed5a17ed5a17";

// Four BBSes: Lakeside known by its address; DoorParty by its secret and,
// sharing an address with it, one that sends the user first; and one far
// away whose tag nobody here may use.
std::string Table() {
  return "# The BBSes that send callers\n"
         "[LKS]\n"
         "name = Lakeside BBS\n"
         "from = 127.0.0.1\n"
         "sysops = keeper\n"
         "[DP]\n"
         "name = DoorParty\n"
         "from = 127.0.0.2, 127.0.0.3\n"
         "secret = " +
         HashedSecretText(kSalt, "dp-secret") +
         "\n"
         "level = 20\n"
         "[SYN]\n"
         "name = Synchronet Hub\n"
         "from = 127.0.0.3\n"
         "user = client\n"
         "secret = " +
         HashedSecretText(kSalt, "syn-secret") +
         "\n"
         "minutes = 30\n"
         "[FAR]\n"
         "from = 10.0.0.0/8\n";
}

class DoorServerTest : public ::testing::Test {
 protected:
  DoorServerTest() {
    WriteBoardSetup();
    // The mode is set outright below because a loose umask could leave the file writable by its
    // group, which the door refuses in an ordinary folder.
    WriteFileBytes("wallnote.bbs", Table());
    ::chmod("wallnote.bbs", 0644);
  }

  std::string Log() { return ReadFileBytes("wallnote.log"); }

  // As a member, the folder is made before the constructor's body writes the first files, and it
  // is removed only after the members of a derived fixture are gone.
  ScopedTempDir dir;
};

// Goes from the accepting byte through the title screen to the main
// prompt, then quits, checking each step's bytes.
void VisitAndQuit(RloginCall& call, const std::string& bbsName) {
  // The call must not have been read from before, because the accepting byte is expected at the
  // very start of this text. A failed ASSERT leaves only this helper; the calling test goes on.
  const std::string title = call.ReadUntil("Press any key to continue...");
  // The s suffix keeps the NUL as a string of one byte; a plain "\0" would compare as an empty
  // string. If nothing arrived, substr gives an empty string and the check fails without throwing.
  ASSERT_EQ(title.substr(0, 1), "\0"s) << title;
  EXPECT_NE(title.find("Wallnote 1.0r"), std::string::npos);
  call.Send("\r");
  call.ReadUntil(MainPrompt(false));
  call.Send("q");
  const std::string farewell = call.ReadToEnd();
  EXPECT_NE(farewell.find("Now returning you to " + bbsName + "..."), std::string::npos)
      << farewell;
}

TEST_F(DoorServerTest, EachBbsFormReachesTheBoardAsItsCaller) {
  struct Case {
    const char* form;
    std::string source;
    std::vector<std::string> pieces;
    std::string callerName;
    std::string bbsName;
  };
  const std::string lakeside = Handshake("", "mary", "ansi");
  std::vector<std::string> oneByOne;
  // Each byte becomes a string of length one, the NUL separators included, so the door has to put
  // the handshake together from single bytes.
  for (const char c : lakeside) oneByOne.emplace_back(1, c);
  // The first three rows reach a BBS in three ways: by an address that only [DP] has, by a tag at
  // an address shared by two, and by the secret alone at that shared address. The last two rows
  // use one handshake and vary only how it is cut up.
  const Case cases[] = {
      {"password first, the BBS known by its address",
       "127.0.0.2",
       {Handshake("dp-secret", "mary", "ansi-bbs/38400")},
       "mary [DP]",
       "DoorParty"},
      {"[TAG]user with a bare terminal type",
       "127.0.0.3",
       {Handshake("dp-secret", "[DP]mary", "ansi")},
       "mary [DP]",
       "DoorParty"},
      {"the user first, told apart by the secret",
       "127.0.0.3",
       {Handshake("mary", "syn-secret", "xterm/9600")},
       "mary [SYN]",
       "Synchronet Hub"},
      {"the handshake one byte at a time", "127.0.0.1", oneByOne, "mary [LKS]", "Lakeside BBS"},
      {"the handshake in two pieces with keys behind it",
       "127.0.0.1",
       {lakeside.substr(0, 5), lakeside.substr(5)},
       "mary [LKS]",
       "Lakeside BBS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    RloginCall call(c.source);
    for (const std::string& piece : c.pieces) {
      call.Send(piece);
      // The short pause makes it likely that the pieces arrive in separate reads instead of being
      // joined on the way.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    VisitAndQuit(call, c.bbsName);
    EXPECT_EQ(call.Wait(), 0);
    EXPECT_EQ(call.ErrorOutput(), "");
    EXPECT_NE(Log().find("**** ENTERED: " + c.callerName + "\r\n"), std::string::npos);
    EXPECT_NE(Log().find("***** EXITED: " + c.callerName + "\r\n"), std::string::npos);
  }
}

TEST_F(DoorServerTest, EveryRefusalIsOneLineAndStatusOne) {
  // logged tells whether the refusal must also appear in wallnote.log; closesEarly ends the
  // sending side after an incomplete handshake.
  struct Case {
    std::string source;
    std::string handshake;
    std::string reason;
    bool logged;
    bool closesEarly = false;
  };
  const std::string controls = "the user name holds a control byte, \"|\", \"[\" or \"]\"";
  // The lengths are tested one past the limit: 41 bytes for a user name of at most 40, and 129 for
  // a handshake string of at most 128. "[DP]" alone counts as a tag with no user behind it, so it
  // is refused as an empty name and not for its brackets.
  const Case cases[] = {
      {"127.0.0.1", Handshake("", "", "ansi"), "the user name is empty (from [LKS])", true},
      {"127.0.0.3", Handshake("dp-secret", "[DP]", "ansi"), "the user name is empty (from [DP])",
       true},
      {"127.0.0.1", Handshake("", "ma\x01ry", "ansi"), controls + " (from [LKS])", true},
      {"127.0.0.1", Handshake("", "ma\x7fry", "ansi"), controls + " (from [LKS])", true},
      {"127.0.0.1", Handshake("", "ma|ry", "ansi"), controls + " (from [LKS])", true},
      {"127.0.0.1", Handshake("", "[mary]", "ansi"), controls + " (from [LKS])", true},
      {"127.0.0.1", Handshake("", std::string(41, 'm'), "ansi"),
       "the user name is longer than 40 bytes (from [LKS])", true},
      {"127.0.0.1", Handshake("", "[FAR]mary", "ansi"), "tag [FAR] is not allowed from 127.0.0.1",
       true},
      {"127.0.0.2", Handshake("guessed-secret", "mary", "ansi"), "wrong secret for [DP]", true},
      {"127.0.0.3", Handshake("guessed-secret", "[DP]mary", "ansi"), "wrong secret for [DP]", true},
      {"127.0.0.3", Handshake("mary", "guessed-secret", "ansi"),
       "wrong secret for the BBSes of 127.0.0.3", true},
      // Nothing shows that the caller came from a BBS of the table: the log
      // stays as it is.
      {"127.0.0.9", Handshake("", "mary", "ansi"), "127.0.0.9 is not in wallnote.bbs", false},
      {"127.0.0.1", "GET / HTTP/1.0\r\n\r\n", "the handshake does not start with an empty string",
       false},
      {"127.0.0.1", "\0"s + std::string(129, 'u') + "\0"s,
       "a handshake string is longer than 128 bytes", false},
      {"127.0.0.1", "\0\0ma"s, "the connection ended during the handshake", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    // The cases share one folder, and the log does not exist until the first logged refusal. Its
    // text before the call is kept so that only what this case adds is compared.
    const std::string logBefore = PathExists("wallnote.log") ? Log() : "";
    RloginCall call(c.source);
    call.Send(c.handshake);
    // Left open, the same incomplete handshake would run into the 10-second limit and be refused
    // for another reason.
    if (c.closesEarly) call.StopSending();
    // A refusal starts with byte 1 where an accepted visit starts with byte 0. Comparing the whole
    // output also shows that nothing of the board was sent.
    EXPECT_EQ(call.ReadToEnd(), "\x01wallnote: " + c.reason + "\r\n");
    EXPECT_EQ(call.Wait(), 1);
    // Standard error carries the same reason, marked "refused:" and ended by a bare LF instead of
    // CR LF.
    EXPECT_EQ(call.ErrorOutput(), "wallnote: refused: " + c.reason + "\n");
    const std::string logAfter = PathExists("wallnote.log") ? Log() : "";
    const std::string added = logAfter.substr(logBefore.size());
    if (c.logged) {
      EXPECT_NE(added.find("*** REFUSED: " + c.reason + "\r\n"), std::string::npos) << added;
    } else {
      EXPECT_EQ(added, "");
    }
    // The whole log is searched, earlier cases included: a secret that was tried must not be
    // written down, and no refused caller may count as having entered.
    EXPECT_EQ(logAfter.find("guessed-secret"), std::string::npos);
    EXPECT_EQ(logAfter.find("ENTERED"), std::string::npos);
  }
}

TEST_F(DoorServerTest, AHandshakeThatNeverEndsIsRefusedAfterTenSeconds) {
  RloginCall call("127.0.0.1");
  // The user name has no closing NUL, so the door has to keep waiting for more.
  call.Send("\0\0mary"s);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(call.ReadToEnd(), "\x01wallnote: no whole handshake within 10 seconds\r\n");
  const auto waited = std::chrono::steady_clock::now() - start;
  // The clock here starts after the connection was made, so the measured time can fall a little
  // short of the door's own 10 seconds; half a second is allowed for that.
  EXPECT_GE(waited, std::chrono::milliseconds(9500));
  EXPECT_EQ(call.Wait(), 1);
  EXPECT_FALSE(PathExists("wallnote.log"));
}

TEST_F(DoorServerTest, WindowSizeRecordsMidVisitAreNoKeys) {
  RloginCall call("127.0.0.1");
  call.Send(Handshake("", "mary", "ansi/38400"));
  call.ReadUntil("Press any key to continue...");
  // A record before the first key, one split across two sends, then Enter.
  const std::string record = "\xff\xff\x73\x73\x00\x19\x00\x50\x00\x00\x00\x00"s;
  // The record is RLogin's window change: FF FF, "ss", then four numbers of two bytes, high byte
  // first. 00 19 is 25 rows, 00 50 is 80 columns, and the sizes in pixels are 0. Any of its 12
  // bytes taken for a key would already answer the title's prompt.
  call.Send(record);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // The cut after three bytes falls between the two "s" bytes, so the door has to remember a
  // half-read mark across reads.
  call.Send(record.substr(0, 3));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  call.Send(record.substr(3) + "\r");
  const std::string menu = call.ReadUntil(MainPrompt(false));
  // The first output after the title's prompt must be the clearing of the screen, so neither
  // record printed anything.
  EXPECT_EQ(menu.substr(0, 4), "\x1b[2J") << menu;
  // Here the record and a real key arrive together, and only the key may act.
  call.Send(record + "q");
  const std::string farewell = call.ReadToEnd();
  // rfind with position 0 tests only the start of the text. An "s" taken as a command would have
  // put other output before the quit line.
  EXPECT_EQ(farewell.rfind("Quit from Wallnote\r\n", 0), 0u) << farewell;
  EXPECT_EQ(call.Wait(), 0);
}

// A section's charset = auto: the handshake's terminal type decides where it
// can, and the terminal's cursor report after the probe where it cannot.
TEST_F(DoorServerTest, TheCharsetIsFoundFromTheTerminalTypeOrTheTerminal) {
  struct Case {
    std::string terminal;
    std::string cursorReport;  // empty: no probe is expected
    std::string rule;          // the menu's double rule as it arrives
  };
  // Byte CD is the double line in code page 437 and U+2550 is the same sign in Unicode, three
  // bytes in UTF-8, so the rule of 33 arrives as 33 or 99 bytes. For xterm the reported column
  // decides: column 2 leads to UTF-8, column 3 to the single-byte set.
  const Case cases[] = {
      {"ansi-bbs/38400", "", std::string(33, '\xCD')},
      {"syncterm", "", std::string(33, '\xCD')},
      {"xterm/38400", "\x1b[1;2R",
       [] {
         std::string rule;
         for (int i = 0; i < 33; ++i) rule += "\u2550";
         return rule;
       }()},
      {"xterm", "\x1b[1;3R", std::string(33, '\xCD')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.terminal);
    RloginCall call("127.0.0.1");
    call.Send(Handshake("", "mary", c.terminal));
    if (!c.cursorReport.empty()) {
      // ReadUntil also returns when the awaited text never came, so its result is searched for the
      // probe before the answer is sent.
      EXPECT_NE(call.ReadUntil(kCharsetProbe).find(kCharsetProbe), std::string::npos);
      call.Send(c.cursorReport);
    }
    const std::string title = call.ReadUntil("Press any key to continue...");
    if (c.cursorReport.empty()) {
      // A terminal type that settles the charset must not be asked for its cursor position.
      EXPECT_EQ(title.find("\x1b[6n"), std::string::npos);
    }
    call.Send("\r");
    EXPECT_NE(call.ReadUntil(MainPrompt(false)).find(c.rule), std::string::npos);
    call.Send("q");
    call.ReadToEnd();
    EXPECT_EQ(call.Wait(), 0);
  }
}

TEST_F(DoorServerTest, TwoConnectionsOfOneUserAreTwoVisits) {
  RloginCall first("127.0.0.1");
  RloginCall second("127.0.0.1");
  first.Send(Handshake("", "mary", "ansi"));
  second.Send(Handshake("", "mary", "ansi"));
  // Both handshakes are out before either call is read, and both callers reach the main prompt
  // before one of them quits, so the two visits overlap.
  for (RloginCall* call : {&first, &second}) {
    call->ReadUntil("Press any key to continue...");
    call->Send("\r");
    EXPECT_NE(call->ReadUntil(MainPrompt(false)).find(MainPrompt(false)), std::string::npos);
  }
  for (RloginCall* call : {&first, &second}) {
    call->Send("q");
    call->ReadToEnd();
    EXPECT_EQ(call->Wait(), 0);
  }
  // The log is read only after both doors have ended, when their entries are complete.
  const std::string log = Log();
  std::size_t entered = 0;
  // Searching on from at + 1 finds the next entry each time; one visit adds one such line, so two
  // are expected.
  for (std::size_t at = log.find("ENTERED: mary [LKS]"); at != std::string::npos;
       at = log.find("ENTERED: mary [LKS]", at + 1)) {
    ++entered;
  }
  EXPECT_EQ(entered, 2u);
}

TEST_F(DoorServerTest, ASysopNamedByTheTableGetsTheSysopMenu) {
  RloginCall call("127.0.0.1");
  // The table says "keeper" and the caller sends "Keeper": sysop names match whatever their case.
  call.Send(Handshake("", "Keeper", "ansi"));
  call.ReadUntil("Press any key to continue...");
  call.Send("\r");
  EXPECT_NE(call.ReadUntil(MainPrompt(true)).find(MainPrompt(true)), std::string::npos);
  call.Send("q");
  call.ReadToEnd();
  EXPECT_EQ(call.Wait(), 0);
}

// A table the door cannot trust, or cannot read, lets nobody in, and says
// why on standard error only.
TEST_F(DoorServerTest, AFaultyTableRefusesEveryCaller) {
  struct Case {
    const char* fault;
    std::string reason;
  };
  const Case cases[] = {
      {"unknown key", "wallnote.bbs line 2: unknown key \"colour\""},
      {"link", "wallnote.bbs is a link"},
      {"everyone may write", "wallnote.bbs may be written by every user"},
      {"the group may write",
       "wallnote.bbs may be written by its group outside a set-group-ID board folder"},
      {"another owner", "wallnote.bbs belongs to another user than the board's own wallnote.asn"},
      {"missing", "wallnote.bbs is not in the board folder"},
  };
  // Each round removes the table first, because the case before may have left a link there, and
  // writing through it would change real.bbs instead.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    ::unlink("wallnote.bbs");
    const std::string fault = c.fault;
    if (fault == "unknown key") WriteFileBytes("wallnote.bbs", "[LKS]\ncolour = red\n");
    if (fault == "link") {
      WriteFileBytes("real.bbs", Table());
      ::symlink("real.bbs", "wallnote.bbs");
    }
    // The three cases about permissions and ownership start from a good table, so nothing but the
    // file's mode or owner can be the reason. "missing" writes no file at all.
    if (fault != "unknown key" && fault != "link" && fault != "missing") {
      WriteFileBytes("wallnote.bbs", Table());
    }
    // 0646 gives write permission to others but not to the group, and 0664 to the group but not to
    // others, so each case meets just one of the two rules.
    if (fault == "everyone may write") ::chmod("wallnote.bbs", 0646);
    if (fault == "the group may write") ::chmod("wallnote.bbs", 0664);
    if (fault == "another owner") {
      // Giving a file to another user needs root; without it the test stops here instead of
      // checking the wrong fault.
      ASSERT_EQ(::chown("wallnote.bbs", 65534, 65534), 0);
    }
    RloginCall call("127.0.0.1");
    call.Send(Handshake("", "mary", "ansi"));
    EXPECT_EQ(call.ReadToEnd(), "\x01wallnote: " + c.reason + "\r\n");
    EXPECT_EQ(call.Wait(), 1);
    EXPECT_EQ(call.ErrorOutput(), "wallnote: refused: " + c.reason + "\n");
    // No case may create the log, not even the ones with a readable table but a wrong mode.
    EXPECT_FALSE(PathExists("wallnote.log"));
  }
}

// A set-group-ID board folder is shared by its group on purpose: there the
// group may keep the table too.
TEST_F(DoorServerTest, AGroupSharedBoardMayLetItsGroupWriteTheTable) {
  struct stat folder {};
  ASSERT_EQ(::stat(".", &folder), 0);
  // The mask drops the file type bits that stat returns along with the permissions, and the
  // set-group-ID bit is added to the rest: 0700 becomes 02700. The table then gets mode 0664,
  // which is refused in an ordinary folder.
  ASSERT_EQ(::chmod(".", (folder.st_mode & 07777) | S_ISGID), 0);
  ::chmod("wallnote.bbs", 0664);
  RloginCall call("127.0.0.1");
  call.Send(Handshake("", "mary", "ansi"));
  VisitAndQuit(call, "Lakeside BBS");
  EXPECT_EQ(call.Wait(), 0);
  ::chmod("wallnote.bbs", 0666);
  // Sharing the folder excuses write permission for the group only; with 0666 the same board turns
  // callers away again.
  RloginCall everyone("127.0.0.1");
  everyone.Send(Handshake("", "mary", "ansi"));
  EXPECT_EQ(everyone.ReadToEnd(), "\x01wallnote: wallnote.bbs may be written by every user\r\n");
  EXPECT_EQ(everyone.Wait(), 1);
}

TEST_F(DoorServerTest, AnythingButATcpConnectionIsRefused) {
  DoorProcess door(CallerLine::kStdioPty, {"--rlogin", "."});
  // The pseudo-terminal turns the line's LF into CR LF on its way.
  EXPECT_EQ(door.ReadToEnd(), "\x01wallnote: standard input is not a TCP connection\r\r\n");
  EXPECT_EQ(door.Wait(), 1);
  // Standard error goes to a plain file, where no terminal changes the line end, so the LF arrives
  // alone.
  EXPECT_EQ(door.ConsoleOutput(), "wallnote: refused: standard input is not a TCP connection\n");
}

// wallnote --connect on a pseudo-terminal, the BBS's caller, sent to a
// door server on a loopback port.
class ConnectTest : public DoorServerTest {
 protected:
  DoorProcess StartClient(const std::string& target = "") {
    return DoorProcess(
        CallerLine::kStdioPty,
        {"--connect", target.empty() ? "127.0.0.1:" + std::to_string(server.port()) : target,
         "caller.def"},
        {{"WALLNOTE_CONNECT_TAG", "LKS"}});
  }

  RloginServer server;
};

TEST_F(ConnectTest, TheCallerVisitsTheServerAndQuits) {
  DoorProcess caller = StartClient();
  // The client is started first and the server takes its connection afterwards; the result is the
  // process number of the door that serves it.
  const pid_t door = server.AcceptOne();
  const std::string title = caller.ReadUntil("Press any key to continue...");
  // The accepting byte is not shown.
  EXPECT_EQ(title.find('\0'), std::string::npos);
  EXPECT_NE(title.find("Wallnote 1.0r"), std::string::npos);
  caller.Send("\r");
  caller.ReadUntil(MainPrompt(false));
  caller.Send("q");
  EXPECT_NE(caller.ReadToEnd().find("Now returning you to Lakeside BBS..."), std::string::npos);
  EXPECT_EQ(caller.Wait(), 0);
  EXPECT_EQ(RloginServer::WaitFor(door), 0);
  // The name in the server's log shows that the client passed on its caller's user name and that
  // the server added the tag.
  EXPECT_NE(Log().find("**** ENTERED: John Smith [LKS]\r\n"), std::string::npos);
}

TEST_F(ConnectTest, TheCallerHangingUpEndsTheServersVisit) {
  DoorProcess caller = StartClient();
  const pid_t door = server.AcceptOne();
  caller.ReadUntil("Press any key to continue...");
  // Only the client loses its terminal here. It ends with status 3 and its connection ends with
  // it, which the door at the other side also reports as a hang-up with status 3.
  caller.HangUp();
  EXPECT_EQ(caller.Wait(), 3);
  EXPECT_EQ(RloginServer::WaitFor(door), 3);
  EXPECT_NE(Log().find("**** HUNG UP: John Smith [LKS]\r\n"), std::string::npos);
}

TEST_F(ConnectTest, TheServerEndingReturnsTheCallerToTheBbs) {
  DoorProcess caller = StartClient();
  const pid_t door = server.AcceptOne();
  caller.ReadUntil("Press any key to continue...");
  ::kill(door, SIGTERM);
  // The door ended by SIGTERM reports status 3, but the client below reports 0: for the BBS, a
  // server that goes away is an ordinary end of the visit.
  EXPECT_EQ(RloginServer::WaitFor(door), 3);
  caller.ReadToEnd();
  EXPECT_EQ(caller.Wait(), 0);
}

TEST_F(ConnectTest, AServerThatCannotBeReachedIsStatusTwo) {
  // A port that was free a moment ago: nothing listens there any more.
  int port = 0;
  {
    // The server lives only inside these braces; its port number is copied out before its
    // destructor runs.
    const RloginServer gone;
    port = gone.port();
  }
  DoorProcess caller = StartClient("127.0.0.1:" + std::to_string(port));
  // The caller reads this message on the line, unlike the argument errors, which go to standard
  // error.
  EXPECT_EQ(caller.ReadToEnd(), "Sorry, the door server cannot be reached.\r\n");
  EXPECT_EQ(caller.Wait(), 2);
}

TEST_F(ConnectTest, WrongArgumentsAreStatusOne) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // Ports 0 and 65536 lie just outside the range 1 to 65535 on either side. The first row lacks
  // the drop file, the second the port.
  const Case cases[] = {
      {{"--connect", "127.0.0.1:513"}, "wallnote: usage: wallnote --connect HOST:PORT DROPFILE\n"},
      {{"--connect", "127.0.0.1", "caller.def"}, "wallnote: \"127.0.0.1\" is not HOST:PORT\n"},
      {{"--connect", "127.0.0.1:0", "caller.def"}, "wallnote: \"127.0.0.1:0\" is not HOST:PORT\n"},
      {{"--connect", "127.0.0.1:65536", "caller.def"},
       "wallnote: \"127.0.0.1:65536\" is not HOST:PORT\n"},
  };
  for (const Case& c : cases) {
    DoorProcess caller(CallerLine::kStdioPty, c.args);
    // Nothing may reach the caller's line, since these messages are meant for whoever set up the
    // command.
    EXPECT_EQ(caller.ReadToEnd(), "");
    EXPECT_EQ(caller.Wait(), 1);
    EXPECT_EQ(caller.ConsoleOutput(), c.message);
  }
  // The tag has 12 characters and contains hyphens, so it breaks both the length and the
  // letters-and-digits rule, while the other arguments are well formed.
  DoorProcess badTag(CallerLine::kStdioPty, {"--connect", "127.0.0.1:513", "caller.def"},
                     {{"WALLNOTE_CONNECT_TAG", "TOO-LONG-TAG"}});
  EXPECT_EQ(badTag.Wait(), 1);
  EXPECT_EQ(badTag.ConsoleOutput(),
            "wallnote: WALLNOTE_CONNECT_TAG is a tag of 1 to 8 letters and digits\n");
}

}  // namespace
}  // namespace wallnote
