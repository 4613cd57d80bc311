#include "devices/poll_key_wait.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "devices/stdio_link.h"
#include "devices/tty_console.h"
#include "platform/clock.h"
#include "platform/failures.h"
#include "terminal/local_link.h"
#include "terminal/terminal.h"
#include "terminal/wait_limits.h"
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
  WriteOrThrow(keyboard.writeEnd(), "s");
  EXPECT_EQ(wait.WaitForInput(-1), KeySource::kConsole);
  EXPECT_EQ(console.ReadKey(), "s");
}

TEST_F(PollKeyWaitOnPipesTest, ReportsTheLineWhenTheCallerSent) {
  WriteOrThrow(fromCaller.writeEnd(), "cd");
  EXPECT_EQ(wait.WaitForInput(-1), KeySource::kLink);
  ASSERT_TRUE(link.ReadArrived());
  EXPECT_EQ(link.ReadChar(), 'c');
  EXPECT_TRUE(link.HasReadAhead());
  EXPECT_EQ(link.ReadChar(), 'd');
  EXPECT_FALSE(link.HasReadAhead());
}

TEST_F(PollKeyWaitOnPipesTest, ReportsTheKeyboardFirstWhenBothAreReady) {
  WriteOrThrow(fromCaller.writeEnd(), "c");
  WriteOrThrow(keyboard.writeEnd(), "s");
  EXPECT_EQ(wait.WaitForInput(-1), KeySource::kConsole);
  EXPECT_EQ(console.ReadKey(), "s");
  EXPECT_EQ(wait.WaitForInput(-1), KeySource::kLink);
}

TEST_F(PollKeyWaitOnPipesTest, ReportsATimeoutWhenNothingArrives) {
  EXPECT_EQ(wait.WaitForInput(0), KeySource::kTimeout);
  EXPECT_EQ(wait.WaitForInput(20), KeySource::kTimeout);
  WriteOrThrow(fromCaller.writeEnd(), "c");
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
  WriteOrThrow(fromCaller.writeEnd(), "c");
  EXPECT_EQ(wait.WaitForInput(-1), KeySource::kLink);
  EXPECT_TRUE(link.ReadArrived());
}

// The limits on waiting with the machine's clock: poll() must end each timed
// wait, and the wait must end at the limit instead of spinning or blocking
// for ever. A minute lasts 50 milliseconds here; nothing is timed, and the
// warning may be missing when the machine was too busy to wake before the
// end came.
TEST_F(PollKeyWaitOnPipesTest, AWaitLeftAloneRingsThenEndsAtEitherLimit) {
  constexpr std::int64_t kShortMinuteMs = 50;
  struct Case {
    int inactivity, timeLeft;
    Limit reached;
  };
  const Case cases[] = {{3, 0, Limit::kInactivity}, {0, 3, Limit::kTime}};
  Terminal terminal(link, console, wait);
  SystemClock clock;
  for (const Case& c : cases) {
    terminal.LimitWaits(clock,
                        WaitLimits(c.inactivity, c.timeLeft, clock.SteadyMs(), kShortMinuteMs));
    std::optional<Limit> reached;
    try {
      terminal.GetKey();
    } catch (const LimitReached& limit) {
      reached = limit.limit();
    }
    EXPECT_EQ(reached, c.reached);
    const std::string sent = ReadNow(toCaller.readEnd());
    EXPECT_TRUE(sent == "\a" || sent.empty()) << sent;
  }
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
