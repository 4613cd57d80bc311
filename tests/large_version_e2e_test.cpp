// A member of the board's group plants a sparse file over 1 MiB as slot 5's
// newest version, and a FIFO and a link at the names of the next two: the
// door never reads the first nor opens the others. --show and --restore
// refuse the large one with status 2 and one line; a caller's two saves on
// the slot go through and are kept, and the visit's log names the large
// version once; --history lists all but the FIFO and the link.
#include <gtest/gtest.h>
#include <sys/stat.h>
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
  // As far as the attack took it: a read would take 4 GiB and half a minute.
  ASSERT_EQ(truncate(newest.c_str(), std::int64_t{4} << 30), 0);
  const std::int64_t next = std::stoll(number) + 1;
  const std::string stamp = names.back().substr(20);
  auto versionName = [&](std::int64_t n) {
    std::string digits = std::to_string(n);
    return "history/wallnote.an5." + std::string(6 - digits.size(), '0') + digits + "." + stamp;
  };
  ASSERT_EQ(::mkfifo(versionName(next).c_str(), 0600), 0);
  ASSERT_EQ(::symlink("../wallnote.asn", versionName(next + 1).c_str()), 0);
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"--show", "5", number}, {"--restore", "5", number}}) {
    const ShellRun run = RunWallnote(command);
    EXPECT_EQ(run.status, 2) << command[0];
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.out, "");
  }
  SaveSlotFive({"three", "four"});
  EXPECT_EQ(BoardProblem(), "");
  EXPECT_NE(ReadFileBytes("wallnote.an5").find("four"), std::string::npos);
  std::vector<std::string> logged;
  for (const std::string& line : CrLfLines(ReadFileBytes("wallnote.log"))) {
    if (LogText(line).starts_with("*** ")) logged.push_back(LogText(line));
  }
  EXPECT_EQ(logged,
            (std::vector<std::string>{"*** NEW LOG CREATED",
                                      "*** VERSION TOO LARGE: MESSAGE 5 VERSION " + number}))
      << "the saves were kept, and the large version named once";
  const ShellRun history = RunWallnote({"--history", "5"});
  EXPECT_EQ(history.status, 0) << history.err;
  std::vector<std::string> listed;
  for (std::size_t at = 0; at < history.out.size();) {
    const std::size_t lf = history.out.find('\n', at);
    listed.push_back(history.out.substr(at, lf - at));
    at = lf + 1;
  }
  // The initial text, one, the large version, and two (kept again, as the
  // large version no longer holds it), three and four.
  ASSERT_EQ(listed.size(), 6u) << history.out;
  EXPECT_TRUE(listed[2].ends_with("(larger than 1 MiB: not read)")) << listed[2];
  EXPECT_TRUE(listed[3].ends_with("two")) << listed[3];
  EXPECT_TRUE(listed[5].ends_with("four")) << listed[5];
}

}  // namespace
}  // namespace wallnote
