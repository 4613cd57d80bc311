#include "devices/poll_key_wait.h"

#include <gtest/gtest.h>

#include <string>

#include "devices/stdio_link.h"
#include "devices/tty_console.h"
#include "platform/failures.h"
#include "terminal/local_link.h"
#include "testing/test_terminals.h"

namespace wallnote {
namespace {

// A local keyboard and a caller's line, each behind a pipe.
class PollKeyWaitOnPipesTest : public ::testing::Test {
 protected:
  Pipe keyboard;
  Pipe screen;
  Pipe fromCaller;
  Pipe toCaller;
  TtyConsole console{keyboard.readEnd(), screen.writeEnd()};
  StdioLink link{fromCaller.readEnd(), toCaller.writeEnd()};
  PollKeyWait wait{console, link};
};

TEST_F(PollKeyWaitOnPipesTest, ReportsTheKeyboardWhenItHasAKey) {
  WriteAll(keyboard.writeEnd(), "s");
  EXPECT_EQ(wait.WaitForInput(-1), KeySource::kConsole);
  EXPECT_EQ(console.ReadKey(), "s");
}

TEST_F(PollKeyWaitOnPipesTest, ReportsTheLineWhenTheCallerSent) {
  WriteAll(fromCaller.writeEnd(), "cd");
  EXPECT_EQ(wait.WaitForInput(-1), KeySource::kLink);
  ASSERT_TRUE(link.ReadArrived());
  EXPECT_EQ(link.ReadChar(), 'c');
  EXPECT_TRUE(link.HasReadAhead());
  EXPECT_EQ(link.ReadChar(), 'd');
  EXPECT_FALSE(link.HasReadAhead());
}

TEST_F(PollKeyWaitOnPipesTest, ReportsTheKeyboardFirstWhenBothAreReady) {
  WriteAll(fromCaller.writeEnd(), "c");
  WriteAll(keyboard.writeEnd(), "s");
  EXPECT_EQ(wait.WaitForInput(-1), KeySource::kConsole);
  EXPECT_EQ(console.ReadKey(), "s");
  EXPECT_EQ(wait.WaitForInput(-1), KeySource::kLink);
}

TEST_F(PollKeyWaitOnPipesTest, ReportsATimeoutWhenNothingArrives) {
  EXPECT_EQ(wait.WaitForInput(0), KeySource::kTimeout);
  EXPECT_EQ(wait.WaitForInput(20), KeySource::kTimeout);
  WriteAll(fromCaller.writeEnd(), "c");
  EXPECT_EQ(wait.WaitForInput(0), KeySource::kLink);
}

TEST_F(PollKeyWaitOnPipesTest, ReportsTheCallersEndSoTheLinkCanReportIt) {
  fromCaller.CloseWrite();
  EXPECT_EQ(wait.WaitForInput(-1), KeySource::kLink);
  EXPECT_THROW(link.ReadArrived(), HangUp);
}

TEST_F(PollKeyWaitOnPipesTest, KeepsWaitingOnTheLineAfterTheKeyboardEnds) {
  keyboard.CloseWrite();
  EXPECT_EQ(wait.WaitForInput(-1), KeySource::kConsole);
  EXPECT_EQ(console.ReadKey(), std::nullopt);
  EXPECT_EQ(console.InputFd(), -1);
  WriteAll(fromCaller.writeEnd(), "c");
  EXPECT_EQ(wait.WaitForInput(-1), KeySource::kLink);
  EXPECT_TRUE(link.ReadArrived());
}

TEST(PollKeyWaitTest, WithNothingToWaitOnIsAHangUp) {
  NoConsole console;
  LocalLink link;
  PollKeyWait wait(console, link);
  EXPECT_THROW(wait.WaitForInput(-1), HangUp);
  EXPECT_THROW(wait.WaitForInput(0), HangUp);
}

TEST(PollKeyWaitTest, LocalModeWithTheKeyboardAtEndOfFileIsAHangUp) {
  Pipe keyboard;
  Pipe screen;
  keyboard.CloseWrite();
  TtyConsole console(keyboard.readEnd(), screen.writeEnd());
  LocalLink link;
  PollKeyWait wait(console, link);
  // The end of file shows as readable once.
  EXPECT_EQ(wait.WaitForInput(-1), KeySource::kConsole);
  EXPECT_EQ(console.ReadKey(), std::nullopt);
  EXPECT_THROW(wait.WaitForInput(-1), HangUp);
}

}  // namespace
}  // namespace wallnote
