/*
 * Checks descriptor ownership against the kernel: each test opens /dev/null, lets a UniqueFd or
 * FdView act on the number, then asks whether that number is still open. The numbers are copied to
 * plain ints first, because the owner no longer reports them once it has closed or handed them on.
 */
#include "platform/unique_fd.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace wallnote {
namespace {

// F_GETFD only reads the descriptor's flags, and fails with EBADF once the number is closed.
bool IsOpen(int fd) { return fcntl(fd, F_GETFD) != -1; }

int OpenNull() { return open("/dev/null", O_RDONLY | O_CLOEXEC); }

TEST(UniqueFdTest, ClosesWhatItHoldsWhenDestroyedOrGivenAnother) {
  int first = -1;
  {
    UniqueFd fd(OpenNull());
    first = fd.get();
    ASSERT_TRUE(IsOpen(first));
    // Opened while first is still open, so the kernel cannot give both the same number.
    const int second = OpenNull();
    fd.Reset(second);
    EXPECT_FALSE(IsOpen(first)) << "the old one is closed";
    EXPECT_TRUE(IsOpen(second));
    first = second;
  }
  EXPECT_FALSE(IsOpen(first)) << "closed at the end of the scope";
}

TEST(UniqueFdTest, MovingHandsTheDescriptorOnAndClosesItOnce) {
  UniqueFd from(OpenNull());
  const int fd = from.get();
  UniqueFd to(std::move(from));
  // NOLINTNEXTLINE(bugprone-use-after-move,clang-analyzer-cplusplus.Move): the point of the test
  EXPECT_FALSE(from.valid());
  EXPECT_EQ(to.get(), fd);
  UniqueFd other(OpenNull());
  const int replaced = other.get();
  other = std::move(to);
  EXPECT_FALSE(IsOpen(replaced));
  EXPECT_EQ(other.get(), fd);
  EXPECT_TRUE(IsOpen(fd));
}

TEST(UniqueFdTest, ReleaseLeavesTheDescriptorOpen) {
  int fd = -1;
  {
    UniqueFd owner(OpenNull());
    fd = owner.Release();
    EXPECT_FALSE(owner.valid());
  }
  EXPECT_TRUE(IsOpen(fd));
  close(fd);
}

TEST(UniqueFdTest, ClosingKeepsErrnoForTheErrorBeingReported) {
  UniqueFd fd(OpenNull());
  // Set after the open, so that only Reset() runs between this and the check.
  errno = ENOSPC;
  fd.Reset();
  EXPECT_EQ(errno, ENOSPC);
}

TEST(UniqueFdTest, AViewNeverClosesWhatItShows) {
  const int fd = OpenNull();
  {
    const FdView view(fd);
    EXPECT_EQ(view.get(), fd);
  }
  EXPECT_TRUE(IsOpen(fd));
  close(fd);
  EXPECT_FALSE(FdView().valid());
  EXPECT_FALSE(UniqueFd().valid());
}

}  // namespace
}  // namespace wallnote
