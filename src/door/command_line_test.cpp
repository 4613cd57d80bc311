/*
 * Builds drop files with awkward paths in a temporary directory and checks which mode each
 * argument list selects, above all where "/F" is part of a path.
 */
#include "door/command_line.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "testing/fakes.h"

namespace wallnote {
namespace {

TEST(CommandLineTest, SlashFCountsOnlyAsAWordOfItsOwn) {
  ScopedTempDir dir;
  mkdir("fred", 0700);
  mkdir("files", 0700);
  WriteFileBytes("fred/DORINFO1.DEF", "x\n");
  WriteFileBytes("files/DORINFO1.DEF", "x\n");
  mkdir("a ", 0700);
  // The slash of "/F" is a path separator here: this makes "F b" inside the directory "a ", which
  // must therefore exist first.
  mkdir("a /F b", 0700);
  WriteFileBytes("a /F b/DORINFO1.DEF", "x\n");
  const std::string here = dir.path();
  struct Case {
    std::vector<std::string> arguments;
    ProgramMode mode;
  };
  // The same path appears whole and split at its blanks: whole it names a file and means door
  // mode, split it has "/F" as an argument and means display mode.
  const Case cases[] = {
      {{"/F"}, ProgramMode::kDisplay},
      {{"/f"}, ProgramMode::kDisplay},
      {{"/F", "/A", "1"}, ProgramMode::kDisplay},
      {{"/F /A 1"}, ProgramMode::kDisplay},
      {{"/a", "/f"}, ProgramMode::kDisplay},
      {{"fred/DORINFO1.DEF", "/F"}, ProgramMode::kDisplay},
      {{"fred/DORINFO1.DEF"}, ProgramMode::kDoor},
      {{here + "/fred/DORINFO1.DEF"}, ProgramMode::kDoor},
      {{here + "/files/DORINFO1.DEF"}, ProgramMode::kDoor},
      {{"a /F b/DORINFO1.DEF"}, ProgramMode::kDoor},
      {{here + "/a /F b/DORINFO1.DEF"}, ProgramMode::kDoor},
      {{"a", "/F", "b/DORINFO1.DEF"}, ProgramMode::kDisplay},
      {{"/Fx"}, ProgramMode::kUsage},
      {{"x/F"}, ProgramMode::kUsage},
      {{"/home/fred/missing.def"}, ProgramMode::kUsage},
      {{""}, ProgramMode::kUsage},
      {{}, ProgramMode::kUsage},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseMode(c.arguments), c.mode) << CommandLine(c.arguments);
  }
}

}  // namespace
}  // namespace wallnote
