// A caller who stops reading must not hold a node: the real door on a TCP
// connection whose far end reads nothing after "R." (Read Nonstop of a board
// larger than any socket's buffers), and on a serial line held by XOFF at the
// main prompt. Each visit must end, the way its limit says, within the
// door's one-minute limits; waiting for that takes a minute per case.
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <iostream>
#include <string>
#include <vector>

#include "board_visits.h"
#include "testing/caller_texts.h"
#include "testing/fakes.h"
#include "visit/message_file.h"
#include "visit/slots.h"

namespace wallnote {
namespace {

// Longer than any case takes with its one-minute limit.
constexpr int kDoorLimitMs = 100 * 1000;

struct Case {
  const char* name;  // the test's name
  const char* what;
  CallerLine line;
  int inactivityMinutes;  // line 5 of wallnote.cfg
  int timeLeftMinutes;    // line 12 of the drop file; 0 leaves it out
  bool readNonstop;       // Read Nonstop, or XOFF at the main prompt; then nothing is read
  int status;
  std::vector<std::string> lastLogLines;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }

class StalledCallerTest : public ::testing::TestWithParam<Case> {};

// A board whose every message is long: Read Nonstop sends megabytes.
void WriteLongBoard() {
  std::vector<std::string> lines(3000, std::string(70, 'w'));
  for (char id : kSlotIds) {
    const MessageRecord message{id, "THE OLD BOARD", lines, ""};
    WriteFileBytes(MessageFileName(id), FormatMessageFile(message, MessageForm::kInitial));
  }
}

TEST_P(StalledCallerTest, TheVisitEndsAtItsLimit) {
  const Case& c = GetParam();
  ScopedTempDir dir;
  WriteBoardSetup();
  WriteWholeBoard();
  WriteLongBoard();
  WriteFileBytes("wallnote.cfg", kTestConfig + std::to_string(c.inactivityMinutes) + "\r\n");
  WriteCallerDropFile("caller.def", "John", "Smith");
  if (c.timeLeftMinutes > 0) {
    WriteFileBytes("caller.def",
                   ReadFileBytes("caller.def") + std::to_string(c.timeLeftMinutes) + "\r\n");
  }
  DoorProcess door(c.line, {"caller.def"});
  if (c.line == CallerLine::kTcpSocket) {
    // A client that keeps its window small, as one that never reads does.
    const int small = 4096;
    setsockopt(door.callerEnd(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  }
  EnterBoard(door, false);
  if (c.readNonstop) {
    door.Send("r");
    door.ReadUntil("to Read? ");
    door.Send(".");
  } else {
    door.Send("\x13");
  }
  const int status = door.WaitUnread(kDoorLimitMs);
  std::cout << "[stall] " << c.what << ": exit status " << status << "\n";
  EXPECT_EQ(status, c.status) << "-1: the door had to be killed";
  std::vector<std::string> log;
  for (const std::string& line : CrLfLines(ReadFileBytes("wallnote.log"))) {
    log.push_back(LogText(line));
  }
  ASSERT_GE(log.size(), c.lastLogLines.size());
  EXPECT_EQ(
      std::vector<std::string>(log.end() - static_cast<long>(c.lastLogLines.size()), log.end()),
      c.lastLogLines);
}

INSTANTIATE_TEST_SUITE_P(
    Attacks, StalledCallerTest,
    ::testing::Values(Case{"SocketReadingNothing",
                           "socket reading nothing after R.",
                           CallerLine::kTcpSocket,
                           1,
                           0,
                           true,
                           3,
                           {"**** HUNG UP: John Smith"}},
                      Case{"SocketReadingNothingTimeUp",
                           "socket reading nothing after R., one minute left",
                           CallerLine::kTcpSocket,
                           0,
                           1,
                           true,
                           4,
                           {"**** TIME UP: John Smith", "***** EXITED: John Smith"}},
                      Case{"SerialLineHeldByXoff",
                           "serial line held by XOFF at the main prompt",
                           CallerLine::kSerialPty,
                           1,
                           0,
                           false,
                           4,
                           {"**** TIMED OUT: John Smith", "***** EXITED: John Smith"}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wallnote
