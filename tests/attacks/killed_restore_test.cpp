// The sysop's --restore killed at every event of its writes: once the
// message file holds the restored text, the history holds it too, so a
// caller's save that follows (which may prune the oldest versions) never
// loses it.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "board_visits.h"
#include "shell_process.h"
#include "testing/caller_texts.h"
#include "testing/fakes.h"
#include "visit/slots.h"

namespace wallnote {
namespace {

namespace fs = std::filesystem;

// Four versions kept per slot: slot 5 holds the board's first message, "one",
// "two" and "three".
void PrepareBoard() {
  WriteBoardSetup();
  WriteFileBytes("wallnote.cfg", kTestConfig + "10\r\n4\r\n");
  DoorProcess door = StartVisit("caller.def");
  EnterBoard(door, false);
  for (const char* text : {"one", "two", "three"}) SaveMessage(door, false, '5', {text});
  EXPECT_EQ(QuitVisit(door), 0);
}

bool Holds(const std::string& bytes, const std::string& text) {
  return bytes.find(text) != std::string::npos;
}

// True when some version in history/ holds text.
bool HistoryHolds(const std::string& text) {
  if (!fs::exists("history")) return false;
  for (const auto& entry : fs::recursive_directory_iterator("history")) {
    if (entry.is_regular_file() && Holds(ReadFileBytes(entry.path().string()), text)) return true;
  }
  return false;
}

TEST(Attacks, AKilledRestoreLosesNothing) {
  ScopedTempDir dir;
  fs::create_directory("prepared");
  ASSERT_EQ(chdir("prepared"), 0);
  PrepareBoard();
  ASSERT_EQ(chdir(".."), 0);
  // The oldest version left, "one", is restored: the text the next save's
  // retention drops.
  ASSERT_EQ(chdir("prepared"), 0);
  std::string oldest;
  for (int number = 1; number < 10 && oldest.empty(); ++number) {
    const ShellRun shown = RunWallnote({"--show", "5", std::to_string(number)});
    if (shown.status == 0 && Holds(shown.out, "one")) oldest = std::to_string(number);
  }
  ASSERT_NE(oldest, "");
  ASSERT_EQ(chdir(".."), 0);
  const std::vector<std::string> restore = {"--restore", "5", oldest};
  fs::copy("prepared", "trace", fs::copy_options::recursive);
  ASSERT_EQ(chdir("trace"), 0);
  const std::string trace = fs::current_path().string() + "/../events";
  const ShellRun traced = RunCommand(
      WALLNOTE_BINARY, restore, {{"LD_PRELOAD", WALLNOTE_EVENT_SHIM}, {"WALLNOTE_EVENTS", trace}});
  ASSERT_EQ(traced.status, 0) << traced.err;
  ASSERT_TRUE(Holds(ReadFileBytes(MessageFileName('5')), "one"));
  ASSERT_EQ(chdir(".."), 0);
  const std::string events = ReadFileBytes("events");
  const std::size_t lastLine = events.rfind('\n', events.size() - 2);
  const long count = std::stol(events.substr(lastLine == std::string::npos ? 0 : lastLine + 1));

  int restoredThenLost = 0, restored = 0;
  for (long n = 1; n <= count; ++n) {
    const std::string run = "run" + std::to_string(n);
    fs::copy("prepared", run, fs::copy_options::recursive);
    ASSERT_EQ(chdir(run.c_str()), 0);
    RunCommand(WALLNOTE_BINARY, restore,
               {{"LD_PRELOAD", WALLNOTE_EVENT_SHIM}, {"WALLNOTE_KILL_AT", std::to_string(n)}});
    const bool isRestored = Holds(ReadFileBytes(MessageFileName('5')), "one");
    DoorProcess next = StartVisit("caller.def");
    EnterBoard(next, false);
    SaveMessage(next, false, '5', {"four"});
    EXPECT_EQ(QuitVisit(next), 0) << "killed at event " << n;
    if (isRestored) {
      ++restored;
      if (!HistoryHolds("one")) ++restoredThenLost;
      EXPECT_TRUE(HistoryHolds("one")) << "the restored text, killed at event " << n;
    }
    EXPECT_EQ(BoardProblem(), "") << "killed at event " << n;
    ASSERT_EQ(chdir(".."), 0);
  }
  std::cout << "[restore] a restore killed at each of its " << count << " events: " << restored
            << " left the restored message, " << restoredThenLost
            << " of them lost it at the next save\n";
}

}  // namespace
}  // namespace wallnote
