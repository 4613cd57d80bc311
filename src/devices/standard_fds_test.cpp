/*
 * Checks on real descriptors that closed standard ones are filled again, and that two descriptors
 * compare by the file behind them.
 */
#include "devices/standard_fds.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace wallnote {
namespace {

TEST(StandardFdsTest, ClosedStandardDescriptorsGetDevNull) {
  // In a child, so the test runner keeps its own descriptors.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(0);
    ::close(2);
    OpenMissingStandardDescriptors();
    // open() takes the lowest free number, so a 0 or 2 left closed would be returned here and fail
    // the check for above 2.
    int opened = ::open("/dev/null", O_RDONLY);
    bool ok = ::fcntl(0, F_GETFD) >= 0 && ::fcntl(2, F_GETFD) >= 0 && opened > 2;
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(StandardFdsTest, SameOpenFileTellsSocketsApart) {
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  int copy = ::dup(pair[0]);
  EXPECT_TRUE(SameOpenFile(pair[0], copy));
  EXPECT_FALSE(SameOpenFile(pair[0], pair[1]));
  // fstat() fails on -1, so a descriptor that is not open matches nothing.
  EXPECT_FALSE(SameOpenFile(pair[0], -1));
  ::close(copy);
  ::close(pair[0]);
  ::close(pair[1]);
}

}  // namespace
}  // namespace wallnote
