// Sixteen real doors at once in one board folder, as the nodes of a BBS run
// them: every node saves its own slot round after round, the sysops among
// them assign slots, and every node logs. Half the nodes run as a second
// user of the folder's group in a set-group-ID folder (as nodes of a BBS
// often do). Afterwards no save, no assignment and no log line is lost, and
// every file is whole.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <thread>

#include "board_visits.h"
#include "ownership/assignment_table.h"
#include "platform/number_text.h"
#include "testing/fakes.h"
#include "visit/slots.h"

namespace wallnote {
namespace {

constexpr int kNodes = 16;
constexpr int kRounds = 5;
constexpr int kSysops = 4;  // nodes 0, 1, 8 and 9 (two of each user)
// The second user and group (.ci/run creates them).
constexpr const char* kNodeUser = "wallnote-node";
constexpr const char* kBoardGroup = "wallnote-board";

bool IsSysop(int node) { return node % 8 < kSysops / 2; }
char NodeSlot(int node) { return kSlotIds[static_cast<std::size_t>(node)]; }
// The slot a sysop node assigns: one of its own, past the nodes' slots.
char AssignedSlot(int node) {
  return kSlotIds[static_cast<std::size_t>(kNodes) + static_cast<std::size_t>(node)];
}
std::string NodeName(int node) { return "Node" + std::string(1, static_cast<char>('A' + node)); }
std::string Text(int node, int round) { return NodeName(node) + " round " + std::to_string(round); }

// The log texts a node's visit writes, in its own order.
std::vector<std::string> ExpectedLogTexts(int node) {
  const std::string caller = NodeName(node) + " Caller";
  std::vector<std::string> texts = {"**** ENTERED: " + caller};
  for (int round = 0; round < kRounds; ++round) {
    texts.push_back("***** EDITED: MESSAGE " + std::string(1, NodeSlot(node)));
    if (IsSysop(node)) {
      texts.push_back("*** ASSIGNED: USER (" + UpperCase(Text(node, round)) + ") MESSAGE " +
                      std::string(1, AssignedSlot(node)));
      texts.push_back("*** ASSIGNED: CHANGES SAVED");
    }
  }
  texts.push_back("***** EXITED: " + caller);
  return texts;
}

// What the second user cannot reach, or nothing: a build in a folder closed
// to other users (a clone in /root) cannot be run by it at all.
std::string OutOfReachOfSecondUser(const RunAs& user, const std::string& board) {
  enum Outcome { kReaches, kCannotRun, kCannotWrite, kCannotSwitch };
  const pid_t child = fork();
  if (child == 0) {
    if (setgroups(1, &user.gid) != 0 || setresgid(user.gid, user.gid, user.gid) != 0 ||
        setresuid(user.uid, user.uid, user.uid) != 0) {
      _exit(kCannotSwitch);
    }
    if (access(WALLNOTE_BINARY, X_OK) != 0) _exit(kCannotRun);
    _exit(access(board.c_str(), W_OK | X_OK) == 0 ? kReaches : kCannotWrite);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
    return "cannot be tried";
  }
  switch (WEXITSTATUS(status)) {
    case kReaches:
      return "";
    case kCannotRun:
      return std::string("cannot run ") + WALLNOTE_BINARY;
    case kCannotWrite:
      return "cannot write " + board;
    default:
      return "cannot be switched to";
  }
}

void Drive(DoorProcess& door, int node) {
  const bool sysop = IsSysop(node);
  EnterBoard(door, sysop);
  for (int round = 0; round < kRounds; ++round) {
    SaveMessage(door, sysop, NodeSlot(node), {Text(node, round)});
    if (sysop) AssignToUser(door, AssignedSlot(node), Text(node, round));
  }
}

TEST(ManyNodesTest, SixteenNodesOfTwoUsersLoseNothing) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run half the nodes as " << kNodeUser;
  const passwd* user = getpwnam(kNodeUser);
  const group* board = getgrnam(kBoardGroup);
  if (user == nullptr || board == nullptr) {
    GTEST_SKIP() << "needs the user " << kNodeUser << " in the group " << kBoardGroup
                 << " (.ci/run creates them)";
  }
  const RunAs second{user->pw_uid, board->gr_gid};

  ScopedTempDir dir;
  ASSERT_EQ(chown(".", 0, board->gr_gid), 0);
  ASSERT_EQ(chmod(".", 02770), 0);
  if (const std::string unreachable = OutOfReachOfSecondUser(second, dir.path());
      !unreachable.empty()) {
    // One line among the figures tools/reliability shows, so the skip is seen.
    std::cout << "[nodes] skipped, " << kNodeUser << " " << unreachable
              << ": a folder on the way is closed to other users" << std::endl;
    GTEST_SKIP() << kNodeUser << " " << unreachable;
  }
  WriteBoardSetup();
  for (int node = 0; node < kNodes; ++node) {
    WriteCallerDropFile(NodeName(node) + ".def", NodeName(node), "Caller",
                        IsSysop(node) ? 255 : 10);
  }
  // The board is made by the first visit, of the second user: root's nodes
  // must be able to use it as much as the other way round.
  {
    DoorProcess first(CallerLine::kStdioPty, {"caller.def"}, {}, nullptr, false, {}, &second);
    EnterBoard(first, false);
    ASSERT_EQ(QuitVisit(first), 0);
  }

  std::vector<std::unique_ptr<DoorProcess>> doors;
  for (int node = 0; node < kNodes; ++node) {
    doors.push_back(std::make_unique<DoorProcess>(
        CallerLine::kStdioPty, std::vector<std::string>{NodeName(node) + ".def"},
        std::vector<std::pair<std::string, std::string>>{}, nullptr, false, std::string(),
        node >= 8 ? &second : nullptr));
  }
  std::vector<int> statuses(kNodes, -1);
  std::vector<std::thread> drivers;
  for (int node = 0; node < kNodes; ++node) {
    drivers.emplace_back([&, node] {
      Drive(*doors[static_cast<std::size_t>(node)], node);
      statuses[static_cast<std::size_t>(node)] = QuitVisit(*doors[static_cast<std::size_t>(node)]);
    });
  }
  for (std::thread& driver : drivers) driver.join();

  int lostSaves = 0, lostAssignments = 0;
  AssignmentTable rights{};
  const std::vector<std::string> entries = CrLfLines(ReadFileBytes("wallnote.asn"));
  for (int node = 0; node < kNodes; ++node) {
    EXPECT_EQ(statuses[static_cast<std::size_t>(node)], 0) << NodeName(node);
    const std::string message = ReadFileBytes(MessageFileName(NodeSlot(node)));
    if (message.find(Text(node, kRounds - 1) + "|16\r\n") == std::string::npos) ++lostSaves;
    if (IsSysop(node)) {
      const std::size_t entry = static_cast<std::size_t>(SlotNumber(AssignedSlot(node)) - 1);
      if (entry >= entries.size() || entries[entry] != "U" + UpperCase(Text(node, kRounds - 1))) {
        ++lostAssignments;
      }
    }
  }

  // Every line each node wrote is in the log, once, whole, in that node's
  // order; no other line is there but the board's creation and the first
  // visit.
  std::map<std::string, int> wanted;
  std::size_t wantedLines = 2;  // the first visit's ENTERED and EXITED
  for (int node = 0; node < kNodes; ++node) {
    for (const std::string& text : ExpectedLogTexts(node)) {
      ++wanted[text];
      ++wantedLines;
    }
  }
  std::size_t lines = 0, unknown = 0;
  for (const std::string& line : CrLfLines(ReadFileBytes("wallnote.log"))) {
    const std::string text = LogText(line);
    if (text == "*** NEW LOG CREATED" || text.ends_with(": John Smith")) continue;
    ++lines;
    auto found = wanted.find(text);
    if (found == wanted.end() || found->second == 0) {
      ++unknown;
    } else {
      --found->second;
    }
  }
  std::size_t lost = 0;
  for (const auto& [text, count] : wanted) lost += static_cast<std::size_t>(count);
  std::cout << "[nodes] " << kNodes << " nodes (" << kNodes / 2 << " as " << kNodeUser << "), "
            << kRounds << " rounds: " << lostSaves << " lost saves, " << lostAssignments
            << " lost assignments, " << lost << " lost and " << unknown << " stray log lines of "
            << wantedLines << "\n";
  EXPECT_EQ(lostSaves, 0);
  EXPECT_EQ(lostAssignments, 0);
  EXPECT_EQ(lost, 0u);
  EXPECT_EQ(unknown, 0u);
  EXPECT_EQ(BoardProblem(), "");

  // Nothing the door made is open to others, and all of it to the group.
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with("wallnote.") || name == "wallnote.cfg") continue;
    struct stat info {};
    ASSERT_EQ(stat(name.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0660u) << name;
    EXPECT_EQ(info.st_gid, board->gr_gid) << name;
  }
}

}  // namespace
}  // namespace wallnote
