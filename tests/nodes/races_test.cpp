// The races of several nodes on one board, each forced with real doors: two
// sysops saving assignments at once, a caller's right taken away after the
// caller logged on, log lines written while the sysop decides on a reset, a
// node that opened the log just before a reset, and first visits at once on
// an empty folder.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>

#include "board_visits.h"
#include "ownership/assignment_table.h"
#include "testing/caller_texts.h"
#include "testing/fakes.h"
#include "visit/slots.h"

namespace wallnote {
namespace {

// Races that need two doors a run are run this many times; those that start six or eight doors a
// run use half of it, so 5 runs.
constexpr int kRuns = 10;

// Compares the whole text that LogText gives for a line, not a part of it, so "Late Caller1" would
// not be counted for a line that says "Late Caller10".
int CountLines(const std::string& log, const std::string& text) {
  int count = 0;
  for (const std::string& line : CrLfLines(log)) count += LogText(line) == text ? 1 : 0;
  return count;
}

// True once the process has stopped (SIGSTOP), within a few seconds.
bool WaitStopped(pid_t pid) {
  // 500 tries with 10 ms between them give about five seconds. A process that is already gone has
  // no stat file, so state stays empty and the answer is false after the same wait.
  for (int tries = 0; tries < 500; ++tries) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string pidText, name, state;
    // The state is the third field only as long as the program name in the second holds no space,
    // since >> splits at white space.
    stat >> pidText >> name >> state;
    // Linux shows T for a process stopped by a signal and t for one stopped by a tracer.
    if (state == "T" || state == "t") return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Both doors are brought to the last key of their assignment before either gets it, so the two
// saves overlap as closely as the test can arrange. A door that wrote back its own older copy of
// the table would wipe out the other's entry.
TEST(RacesTest, TwoSysopsSavingAssignmentsAtOnceKeepBoth) {
  int lost = 0;
  for (int run = 0; run < kRuns; ++run) {
    ScopedTempDir dir;
    WriteBoardSetup();
    WriteWholeBoard();
    DoorProcess first = StartVisit("sysop.def");
    DoorProcess second = StartVisit("sysop.def");
    EnterBoard(first, true);
    EnterBoard(second, true);
    StartAssignment(first, '7', "jane doe");
    StartAssignment(second, '8', "mary jones");
    // Both keys go out before either answer is read; waiting for the first "Changes Saved." here
    // would put the saves one after the other and end the race.
    first.Send("\r");
    second.Send("\r");
    first.ReadUntil("Changes Saved.\r\n");
    second.ReadUntil("Changes Saved.\r\n");
    first.ReadUntil(MainPrompt(true));
    second.ReadUntil(MainPrompt(true));
    EXPECT_EQ(QuitVisit(first), 0);
    EXPECT_EQ(QuitVisit(second), 0);
    // The expected file is the default table with both entries changed. Comparing all its bytes
    // also catches damage to the other slots, not just a missing name.
    AssignmentTable expected = DefaultAssignments();
    expected.Entry(SlotNumber('7')) = "UJANE DOE";
    expected.Entry(SlotNumber('8')) = "UMARY JONES";
    if (ReadFileBytes("wallnote.asn") != FormatAssignmentFile(expected)) ++lost;
  }
  std::cout << "[race] two sysops saving assignments at once: " << lost << " of " << kRuns
            << " runs lost a change\n";
  EXPECT_EQ(lost, 0);
}

// Where Jane stands when the sysop gives her slot to Mary.
enum class Stage { kAtMainPrompt, kAtSaveQuestion, kAtFilterPrompt };

// Each stage is a later point in Jane's edit of message 7 at which her right vanishes. Wherever
// she stands, the next step must refuse her, name the new owner and leave the message file as it
// was.
TEST(RacesTest, ARightTakenAwayAfterLogonIsCheckedWhenItMatters) {
  const std::string refusal =
      A(12) + "Sorry. Only " + A(14) + "MARY JONES" + A(12) + " May Edit This Message.\r\n";
  for (Stage stage : {Stage::kAtMainPrompt, Stage::kAtSaveQuestion, Stage::kAtFilterPrompt}) {
    SCOPED_TRACE(static_cast<int>(stage));
    ScopedTempDir dir;
    WriteBoardSetup();
    WriteCallerDropFile("jane.def", "Jane", "Doe");
    WriteFileBytes("wallnote.col", "Rainbow,12,14\r\n");
    WriteWholeBoard();
    AssignmentTable rights = DefaultAssignments();
    // Jane owns slot 7 before her door starts, so her visit begins with the right that the sysop
    // then takes away.
    rights.Entry(SlotNumber('7')) = "UJANE DOE";
    WriteFileBytes("wallnote.asn", FormatAssignmentFile(rights));
    const std::string oldMessage = ReadFileBytes("wallnote.an7");

    DoorProcess jane = StartVisit("jane.def");
    EnterBoard(jane, false);
    // The stages build on each other: the save question needs a typed message, and the filter
    // prompt needs that message plus a "y" to the save question.
    if (stage != Stage::kAtMainPrompt) {
      TypeMessage(jane, false, '7', {"Still mine?"});
      if (stage == Stage::kAtFilterPrompt) {
        jane.Send("y");
        jane.ReadUntil("View Filters? " + A(13));
      }
    }
    {
      // The sysop's whole visit ends inside this block, so the new assignment has been made before
      // Jane presses another key.
      DoorProcess sysop = StartVisit("sysop.def");
      EnterBoard(sysop, true);
      AssignToUser(sysop, '7', "mary jones");
      EXPECT_EQ(QuitVisit(sysop), 0);
    }
    std::string shown;
    switch (stage) {
      // At the main prompt she has not chosen a message yet, so the refusal must come when she
      // picks 7; in the other two cases one key continues a save that is already under way.
      case Stage::kAtMainPrompt:
        jane.Send("e");
        jane.ReadUntil("(0-9,A-Z): " + A(13));
        jane.Send("7");
        break;
      case Stage::kAtSaveQuestion:
        jane.Send("y");
        break;
      case Stage::kAtFilterPrompt:
        jane.Send("a");
        break;
    }
    // Reading as far as the main prompt collects all that the step printed, so the check that
    // "Saved!" is absent covers the whole answer.
    shown = jane.ReadUntil(MainPrompt(false));
    EXPECT_NE(shown.find(refusal), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Saved!"), std::string::npos) << shown;
    EXPECT_EQ(QuitVisit(jane), 0);
    EXPECT_EQ(ReadFileBytes("wallnote.an7"), oldMessage);
    // The EDITED line stands for a file written: no refusal, under the lock
    // or before it, leaves one.
    EXPECT_EQ(CountLines(ReadFileBytes("wallnote.log"), "***** EDITED: MESSAGE 7"), 0);
  }
}

// The sysop's door waits at its question while other doors append to the log. A reset that put
// back or cut the log as it stood when the question was asked would drop their lines.
TEST(RacesTest, LogLinesWrittenDuringTheResetQuestionAreKept) {
  int lost = 0, total = 0;
  for (int run = 0; run < kRuns / 2; ++run) {
    ScopedTempDir dir;
    WriteBoardSetup();
    WriteWholeBoard();
    WriteFileBytes("wallnote.log", "11-05-1993 @ 21:15:02 *** NEW LOG CREATED\r\n");
    DoorProcess sysop = StartVisit("sysop.def");
    EnterBoard(sysop, true);
    StartLogReset(sysop);
    // Five visits come and go meanwhile: ten lines.
    for (int visit = 0; visit < 5; ++visit) {
      // Every late visit has its own drop file and caller name, so that its two lines can be told
      // from those of the others.
      const std::string drop = "late" + std::to_string(visit) + ".def";
      WriteCallerDropFile(drop, "Late", "Caller" + std::to_string(visit));
      DoorProcess late = StartVisit(drop);
      EnterBoard(late, false);
      EXPECT_EQ(QuitVisit(late), 0);
    }
    FinishLogReset(sysop, true);
    EXPECT_EQ(QuitVisit(sysop), 0);
    const std::string log = ReadFileBytes("wallnote.log");
    EXPECT_TRUE(CrLfLines(log).size() > 0 && LogText(CrLfLines(log)[0]) == "*** NEW LOG CREATED")
        << log;
    for (int visit = 0; visit < 5; ++visit) {
      const std::string caller = "Late Caller" + std::to_string(visit);
      for (const std::string& text : {"**** ENTERED: " + caller, "***** EXITED: " + caller}) {
        ++total;
        // A line found twice counts as lost too, since a reset that copies lines must not double
        // them. Over 5 runs of 5 visits with 2 lines each, total reaches 50.
        if (CountLines(log, text) != 1) ++lost;
      }
    }
    EXPECT_EQ(BoardProblem(), "");
  }
  std::cout << "[race] log lines written during \"Reset log?\": " << lost << " of " << total
            << " lost\n";
  EXPECT_EQ(lost, 0);
}

// Works in two passes. The first visit runs with a trace to learn the number of the right event;
// later visits are stopped at that number, the reset is finished around them, and they are then
// let go on. This holds only while both passes cause the same events, so their setup and keys must
// stay alike.
TEST(RacesTest, ANodeThatOpenedTheLogJustBeforeAResetKeepsItsLine) {
  // The event at which the caller's door has just opened the log for its
  // EXITED line, found from a traced visit of the same keys.
  long openForExit = 0;
  {
    ScopedTempDir dir;
    WriteBoardSetup();
    WriteWholeBoard();
    const std::string trace = dir.path() + "/events";
    DoorProcess caller =
        StartVisit("caller.def", {{"LD_PRELOAD", WALLNOTE_EVENT_SHIM}, {"WALLNOTE_EVENTS", trace}});
    EnterBoard(caller, false);
    ASSERT_EQ(QuitVisit(caller), 0);
    std::ifstream events(trace);
    std::string line;
    while (std::getline(events, line)) {
      std::istringstream fields(line);
      long number = 0;
      std::string call, name;
      if (fields >> number >> call >> name && call == "open" && name == "wallnote.log") {
        // Later matches overwrite earlier ones, so the last opening of the log wins. With openings
        // at events 40 and 95, say, the result is 95, the one for the EXITED line.
        openForExit = number;
      }
    }
  }
  // Zero means that the trace held no opening of the log, and the runs below would have no point
  // to stop at.
  ASSERT_GT(openForExit, 0);

  int lost = 0;
  for (int run = 0; run < kRuns; ++run) {
    ScopedTempDir dir;
    WriteBoardSetup();
    WriteWholeBoard();
    DoorProcess caller = StartVisit(
        "caller.def",
        {{"LD_PRELOAD", WALLNOTE_EVENT_SHIM}, {"WALLNOTE_STOP_AT", std::to_string(openForExit)}});
    EnterBoard(caller, false);
    DoorProcess sysop = StartVisit("sysop.def");
    EnterBoard(sysop, true);
    StartLogReset(sysop);
    // Only the key is sent, because QuitVisit expects the door to end, which it cannot do while it
    // is stopped.
    caller.Send("q");
    // The reset must not go on until the caller's door really stands still with the log open;
    // otherwise the order under test is not forced.
    ASSERT_TRUE(WaitStopped(caller.pid()));
    FinishLogReset(sysop, true);
    // The door wakes with a descriptor it opened before the reset. If the reset replaced the file,
    // a plain write to that descriptor would go to the old one and the line would be missing
    // below.
    kill(caller.pid(), SIGCONT);
    EXPECT_EQ(caller.Wait(), 0);
    EXPECT_EQ(QuitVisit(sysop), 0);
    if (CountLines(ReadFileBytes("wallnote.log"), "***** EXITED: John Smith") != 1) ++lost;
  }
  std::cout << "[race] a node that opened the log just before a reset: " << lost << " of " << kRuns
            << " lines lost\n";
  EXPECT_EQ(lost, 0);
}

TEST(RacesTest, FirstVisitsAtOnceCreateOneBoard) {
  constexpr int kVisits = 8;
  int lostLines = 0, failed = 0;
  // Atomic because the driver threads of a run may add to it at the same time.
  std::atomic<int> boards = 0;
  for (int run = 0; run < kRuns / 2; ++run) {
    ScopedTempDir dir;
    WriteBoardSetup();
    std::vector<std::unique_ptr<DoorProcess>> doors;
    for (int visit = 0; visit < kVisits; ++visit) {
      const std::string drop = "first" + std::to_string(visit) + ".def";
      WriteCallerDropFile(drop, "First", "Caller" + std::to_string(visit));
      // All eight doors are started before any thread answers one, so their first steps overlap.
      doors.push_back(
          std::make_unique<DoorProcess>(CallerLine::kStdioPty, std::vector<std::string>{drop}));
    }
    std::vector<std::thread> drivers;
    // Each thread writes only its own element, so no lock is needed; the -1 counts as a failure if
    // no status is stored.
    std::vector<int> statuses(kVisits, -1);
    for (int visit = 0; visit < kVisits; ++visit) {
      // visit is captured by value because the loop goes on changing it while the threads run.
      drivers.emplace_back([&, visit] {
        DoorProcess& door = *doors[static_cast<std::size_t>(visit)];
        const std::string title = door.ReadUntil("Press any key to continue...");
        // Only the visit that makes the messages is expected to show this text, so five runs
        // should add up to 5.
        if (title.find("Creating messages...") != std::string::npos) ++boards;
        door.Send("x");
        door.ReadUntil(MainPrompt(false));
        statuses[static_cast<std::size_t>(visit)] = QuitVisit(door);
      });
    }
    // The statuses and the log are read only after every driver has finished.
    for (std::thread& driver : drivers) driver.join();
    for (int status : statuses) failed += status != 0 ? 1 : 0;
    const std::string log = ReadFileBytes("wallnote.log");
    EXPECT_EQ(CountLines(log, "*** NEW LOG CREATED"), 1) << log;
    for (int visit = 0; visit < kVisits; ++visit) {
      const std::string caller = "First Caller" + std::to_string(visit);
      lostLines += CountLines(log, "**** ENTERED: " + caller) != 1 ? 1 : 0;
      lostLines += CountLines(log, "***** EXITED: " + caller) != 1 ? 1 : 0;
    }
    EXPECT_EQ(BoardProblem(), "");
  }
  std::cout << "[race] " << kVisits << " first visits at once, " << kRuns / 2 << " runs: " << boards
            << " boards made, " << lostLines << " lost log lines, " << failed << " failed visits\n";
  EXPECT_EQ(boards.load(), kRuns / 2);
  EXPECT_EQ(lostLines, 0);
  EXPECT_EQ(failed, 0);
}

}  // namespace
}  // namespace wallnote
