#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "testing/fakes.h"

namespace wallnote {
namespace {

std::vector<std::string> AllLines(const std::string& name) {
  LineReader reader(name, ErrorLocation::kUnknown);
  std::vector<std::string> lines;
  std::string line;
  while (reader.Next(line)) lines.push_back(line);
  return lines;
}

TEST(LineReaderTest, AcceptsCrLfAndLfLineEnds) {
  ScopedTempDir dir;
  WriteFileBytes("a", "one\r\ntwo\nthree\r\n\r\nlast");
  EXPECT_EQ(AllLines("a"), (std::vector<std::string>{"one", "two", "three", "", "last"}));
  WriteFileBytes("b", "");
  EXPECT_TRUE(AllLines("b").empty());
  WriteFileBytes("c", "\r\n");
  EXPECT_EQ(AllLines("c"), (std::vector<std::string>{""}));
}

TEST(LineReaderTest, CtrlZEndsTheText) {
  ScopedTempDir dir;
  WriteFileBytes("art.ans", "\x1b[1mart\r\nlast\r\n\x1ASAUCE00 record\r\nmore");
  EXPECT_EQ(AllLines("art.ans"), (std::vector<std::string>{"\x1b[1mart", "last"}));
  WriteFileBytes("mid", "one\x1Atwo\r\nthree\r\n");
  EXPECT_EQ(AllLines("mid"), (std::vector<std::string>{"one"}));
}

TEST(LineReaderTest, ReadsLinesLongerThanItsBuffer) {
  ScopedTempDir dir;
  std::string longLine(200000, 'x');
  WriteFileBytes("long", longLine + "\r\nnext\r\n");
  EXPECT_EQ(AllLines("long"), (std::vector<std::string>{longLine, "next"}));
}

TEST(LineReaderTest, ReadingPastTheEndIsInputPastEnd) {
  ScopedTempDir dir;
  WriteFileBytes("short", "only\r\n");
  LineReader reader("short", ErrorLocation::kDropFile);
  EXPECT_EQ(reader.Required(), "only");
  try {
    reader.Required();
    FAIL() << "no error";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.code(), 62);
    EXPECT_EQ(error.location(), ErrorLocation::kDropFile);
  }
}

TEST(LineReaderTest, MissingFileIsFileNotFound) {
  ScopedTempDir dir;
  try {
    LineReader reader("nothing", ErrorLocation::kMessageRead);
    FAIL() << "no error";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.code(), 53);
    EXPECT_EQ(error.location(), ErrorLocation::kMessageRead);
  }
}

TEST(FileExistsTest, OnlyReadableRegularFilesExist) {
  ScopedTempDir dir;
  WriteFileBytes("there", "x");
  std::filesystem::create_directory("folder");
  EXPECT_TRUE(FileExists("there"));
  EXPECT_FALSE(FileExists("missing"));
  EXPECT_FALSE(FileExists("folder"));
  EXPECT_FALSE(FileExists(""));
  EXPECT_TRUE(PathExists("folder"));
  EXPECT_FALSE(PathExists("missing"));
}

TEST(WriteFileAtomicallyTest, ReplacesTheFileWholeWithTheGivenMode) {
  ScopedTempDir dir;
  WriteFileBytes("data", "old contents that are longer");
  WriteFileAtomically("data", "new", ErrorLocation::kUnknown, 0600);
  EXPECT_EQ(ReadFileBytes("data"), "new");
  struct stat info {};
  ASSERT_EQ(::stat("data", &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1)
      << "no temporary file is left behind";
}

TEST(WriteFileAtomicallyTest, FailureLeavesTheOldFile) {
  ScopedTempDir dir;
  std::filesystem::create_directory("ro");
  WriteFileBytes("ro/data", "old");
  ::chmod("ro", 0500);
  if (::geteuid() != 0) {
    EXPECT_THROW(WriteFileAtomically("ro/data", "new", ErrorLocation::kUnknown), FatalError);
    EXPECT_EQ(ReadFileBytes("ro/data"), "old");
  }
  ::chmod("ro", 0700);
}

TEST(AppendLineTest, AppendsWholeLinesAndCreatesTheFile) {
  ScopedTempDir dir;
  AppendLine("log", "first", ErrorLocation::kLogWrite);
  AppendLine("log", "second", ErrorLocation::kLogWrite);
  EXPECT_EQ(ReadFileBytes("log"), "first\r\nsecond\r\n");
}

TEST(AppendLineTest, FullDiskIsDiskFull) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP();
  ScopedTempDir dir;
  std::filesystem::create_symlink("/dev/full", "log");
  try {
    AppendLine("log", "line", ErrorLocation::kLogWrite);
    FAIL() << "no error";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.code(), 61);
  }
}

}  // namespace
}  // namespace wallnote
