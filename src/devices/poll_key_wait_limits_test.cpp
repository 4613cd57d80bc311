// The limits on waiting with the real key wait and the machine's clock, on
// pipes: poll() must end each timed wait, and the wait must end at the limit
// instead of spinning or blocking for ever. A minute lasts 50 milliseconds
// here; nothing is timed.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "devices/poll_key_wait.h"
#include "devices/stdio_link.h"
#include "devices/tty_console.h"
#include "platform/clock.h"
#include "platform/failures.h"
#include "terminal/terminal.h"
#include "testing/test_terminals.h"

namespace wallnote {
namespace {

constexpr std::int64_t kShortMinuteMs = 50;

// The warning, unless the machine was too busy to wake before the end came.
bool AtMostTheWarning(const std::string& sent) { return sent == "\a" || sent.empty(); }

class PollKeyWaitLimitsTest : public ::testing::Test {
 protected:
  std::optional<Limit> WaitForKey() {
    try {
      terminal.GetKey();
    } catch (const LimitReached& reached) {
      return reached.limit();
    }
    return std::nullopt;
  }

  Pipe keyboard;
  Pipe screen;
  Pipe fromCaller;
  Pipe toCaller;
  TtyConsole console{keyboard.readEnd(), screen.writeEnd()};
  StdioLink link{fromCaller.readEnd(), toCaller.writeEnd()};
  PollKeyWait wait{console, link};
  Terminal terminal{link, console, wait};
  SystemClock clock;
};

TEST_F(PollKeyWaitLimitsTest, AWaitLeftAloneRingsThenEndsAtEitherLimit) {
  struct Case {
    int inactivity, timeLeft;
    Limit reached;
  };
  const Case cases[] = {{3, 0, Limit::kInactivity}, {0, 3, Limit::kTime}};
  for (const Case& c : cases) {
    terminal.LimitWaits(clock,
                        WaitLimits(c.inactivity, c.timeLeft, clock.SteadyMs(), kShortMinuteMs));
    EXPECT_EQ(WaitForKey(), c.reached);
    EXPECT_TRUE(AtMostTheWarning(ReadNow(toCaller.readEnd())));
  }
}

}  // namespace
}  // namespace wallnote
