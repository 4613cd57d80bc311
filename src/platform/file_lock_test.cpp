/*
 * Checks exclusion, release and link refusal with real files and 20 ms waits. Two FileLocks in one
 * process can contend because flock belongs to the open file description, and each FileLock opens
 * the file anew.
 */
#include "platform/file_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <optional>

#include "testing/fakes.h"
#include "testing/fatal_error_text.h"

namespace wallnote {
namespace {

using std::chrono::milliseconds;

TEST(FileLockTest, OneHolderAtATimeAndALockNotHadInTimeIsAnAccessError) {
  ScopedTempDir dir;
  std::optional<FileLock> first;
  first.emplace("wallnote.lck", ErrorLocation::kMessageWrite, milliseconds{20});
  struct stat info {};
  ASSERT_EQ(::stat("wallnote.lck", &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(FatalErrorText([] {
              FileLock second("wallnote.lck", ErrorLocation::kAssignmentWrite, milliseconds{20});
            }),
            "Error 75 at location 4")
      << "two holders";
  // Destroying the holder closes its descriptor, so the third lock succeeds although the file is
  // still there.
  first.reset();
  FileLock third("wallnote.lck", ErrorLocation::kAssignmentWrite, milliseconds{20});
  EXPECT_TRUE(std::filesystem::exists("wallnote.lck")) << "the lock file is never removed";
}

TEST(FileLockTest, ALinkInPlaceOfTheLockFileIsRefused) {
  ScopedTempDir dir;
  // O_NOFOLLOW makes the open fail before any locking.
  std::filesystem::create_symlink("/etc/passwd", "wallnote.lck");
  EXPECT_THROW(FileLock("wallnote.lck", ErrorLocation::kLogWrite, milliseconds{20}), FatalError);
}

}  // namespace
}  // namespace wallnote
