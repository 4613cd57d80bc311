// A member of the board's group plants a sparse file over 1 MiB as slot 5's
// newest version: the door never reads it. --show and --restore refuse it
// with status 2 and one line, and a caller's save on the slot goes through.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "board_visits.h"
#include "shell_process.h"
#include "testing/caller_texts.h"
#include "testing/fakes.h"

namespace wallnote {
namespace {

void SaveSlotFive(const std::vector<std::string>& texts) {
  DoorProcess door = StartVisit("caller.def");
  EnterBoard(door, false);
  for (const std::string& text : texts) SaveMessage(door, false, '5', {text});
  EXPECT_EQ(QuitVisit(door), 0);
}

TEST(LargeVersionE2eTest, AVersionOverOneMebibyteIsNeverRead) {
  ScopedTempDir dir;
  WriteBoardSetup();
  SaveSlotFive({"one", "two"});
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("history")) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("wallnote.an5.")) names.push_back(name);
  }
  ASSERT_FALSE(names.empty());
  std::sort(names.begin(), names.end());
  const std::string newest = "history/" + names.back();
  // The number between the slot and the stamp: wallnote.an5.<number>.<stamp>.
  const std::string number = std::to_string(std::stoll(names.back().substr(13, 6)));
  // Past the bound, though not as far as the attack took it (4 GiB).
  ASSERT_EQ(truncate(newest.c_str(), std::int64_t{2} << 20), 0);
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"--show", "5", number}, {"--restore", "5", number}}) {
    const ShellRun run = RunWallnote(command);
    EXPECT_EQ(run.status, 2) << command[0];
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.out, "");
  }
  SaveSlotFive({"three"});
  EXPECT_EQ(BoardProblem(), "");
  EXPECT_NE(ReadFileBytes("wallnote.an5").find("three"), std::string::npos);
}

}  // namespace
}  // namespace wallnote
