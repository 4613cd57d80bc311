#include "platform/appended_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "platform/atomic_file.h"
#include "testing/fakes.h"
#include "testing/fatal_error_text.h"
#include "testing/file_size_limit.h"

namespace wallnote {
namespace {

using std::chrono::milliseconds;

// How many descriptors of this process have the file of that name open.
int OpenCount(const std::string& name) {
  struct stat wanted {};
  if (::stat(name.c_str(), &wanted) != 0) return 0;
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    struct stat info {};
    if (::stat(entry.path().c_str(), &info) == 0 && info.st_ino == wanted.st_ino &&
        info.st_dev == wanted.st_dev) {
      ++count;
    }
  }
  return count;
}

void ExpectAccessError(const std::function<void()>& action, ErrorLocation location) {
  EXPECT_EQ(FatalErrorText(action), ErrorText(error_code::kPathFileAccess, location));
}

TEST(AppendLineTest, AppendsWholeLinesAndCreatesTheFile) {
  ScopedTempDir dir;
  AppendLine("log", "first", ErrorLocation::kLogWrite);
  AppendLine("log", "second", ErrorLocation::kLogWrite);
  EXPECT_EQ(ReadFileBytes("log"), "first\r\nsecond\r\n");
}

// Room for two bytes of the line: the part written is cut off again, so the
// line is absent and the next one starts a line of its own.
TEST(AppendLineTest, AFullDiskLeavesNoPartOfTheLine) {
  ScopedTempDir dir;
  WriteFileBytes("log", "0123456789");
  {
    const FileSizeLimit full(12);
    EXPECT_EQ(FatalErrorText([] { AppendLine("log", "line", ErrorLocation::kLogWrite); }),
              "Error 61 at location 7");
    EXPECT_EQ(ReadFileBytes("log"), "0123456789");
    EXPECT_FALSE(TryAppendLine("log", "last line", 1000));
    EXPECT_EQ(ReadFileBytes("log"), "0123456789");
  }
  AppendLine("log", "next", ErrorLocation::kLogWrite);
  EXPECT_EQ(ReadFileBytes("log"), "0123456789next\r\n");
}

TEST(AppendLineTest, NeverWritesThroughALinkNorWaitsOnAFifo) {
  ScopedTempDir dir;
  WriteFileBytes("elsewhere", "untouched");
  std::filesystem::create_symlink("elsewhere", "wallnote.log");
  ASSERT_EQ(::mkfifo("wallnote.bug", 0600), 0);
  ExpectAccessError([] { AppendLine("wallnote.log", "line", ErrorLocation::kLogWrite); },
                    ErrorLocation::kLogWrite);
  ExpectAccessError([] { AppendLine("wallnote.bug", "line", ErrorLocation::kMessageWrite); },
                    ErrorLocation::kMessageWrite);
  EXPECT_EQ(ReadFileBytes("elsewhere"), "untouched");
}

TEST(AppendLineTest, ALockThatIsNotHadInTimeIsAnAccessError) {
  ScopedTempDir dir;
  WriteFileBytes("log", "");
  const int holder = ::open("log", O_RDONLY);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  ExpectAccessError([] { AppendLine("log", "line", ErrorLocation::kLogWrite, milliseconds{20}); },
                    ErrorLocation::kLogWrite);
  ::close(holder);
  EXPECT_EQ(ReadFileBytes("log"), "");
}

TEST(ReplaceAppendedFileTest, KeepsWhatWasAppendedAfterTheMark) {
  ScopedTempDir dir;
  WriteFileBytes("log", "seen 1\r\nseen 2\r\n");
  const std::optional<FileMark> mark = MarkFile("log");
  ASSERT_TRUE(mark);
  AppendLine("log", "late 1", ErrorLocation::kLogWrite);
  AppendLine("log", "late 2", ErrorLocation::kLogWrite);
  ReplaceAppendedFile("log", "new\r\n", mark, ErrorLocation::kLogWrite);
  EXPECT_EQ(ReadFileBytes("log"), "new\r\nlate 1\r\nlate 2\r\n");

  // Without a mark the old file goes whole; with the mark of a file that has
  // since been replaced, nothing of the current one is dropped.
  ReplaceAppendedFile("log", "fresh\r\n", std::nullopt, ErrorLocation::kLogWrite);
  EXPECT_EQ(ReadFileBytes("log"), "fresh\r\n");
  AppendLine("log", "after", ErrorLocation::kLogWrite);
  ReplaceAppendedFile("log", "again\r\n", mark, ErrorLocation::kLogWrite);
  EXPECT_EQ(ReadFileBytes("log"), "again\r\nfresh\r\nafter\r\n");

  // A missing file is created.
  std::filesystem::remove("log");
  ReplaceAppendedFile("log", "created\r\n", mark, ErrorLocation::kLogWrite);
  EXPECT_EQ(ReadFileBytes("log"), "created\r\n");
}

TEST(ReplaceAppendedFileTest, AWriterThatOpenedTheOldFileWritesToTheNewOne) {
  ScopedTempDir dir;
  WriteFileBytes("log", "old\r\n");
  // This thread stands for a reset in progress: it holds the old log locked.
  const int old = ::open("log", O_RDONLY);
  ASSERT_EQ(::flock(old, LOCK_EX), 0);
  std::thread appender([] { AppendLine("log", "late", ErrorLocation::kLogWrite); });
  // The appender has the old file open (and waits for its lock) ...
  while (OpenCount("log") < 2) std::this_thread::sleep_for(milliseconds{1});
  // ... when the new log is renamed into place and the old one let go.
  WriteFileAtomically("log", "new\r\n", ErrorLocation::kLogWrite);
  ::close(old);
  appender.join();
  EXPECT_EQ(ReadFileBytes("log"), "new\r\nlate\r\n");
}

}  // namespace
}  // namespace wallnote
