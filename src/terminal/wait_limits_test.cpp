/*
 * Checks the limits by passing moments in by hand, so no test waits in real time. The key-wait
 * tests start a wait, then ask At at chosen times and compare the bells, the timeout and the limit
 * reached. Order matters within a test, since At remembers the warnings it has given. The
 * output-wait cases need no such order, because each stands alone with its own limits object.
 */
#include "terminal/wait_limits.h"

#include <gtest/gtest.h>

#include "testing/fakes.h"

namespace wallnote {
namespace {

TEST(WaitLimitsTest, NoLimitWaitsForEver) {
  // A default object and one built with zero minutes must behave alike, even at a very late
  // moment.
  for (WaitLimits limits : {WaitLimits(), WaitLimits(0, 0, 0)}) {
    limits.StartWait(0);
    const WaitLimits::Step step = limits.At(kForever);
    EXPECT_EQ(step.timeoutMs, -1);
    EXPECT_EQ(step.bells, 0);
    EXPECT_FALSE(step.reached);
  }
}

// Walks one wait through its moments: the timeout points at the next one.
TEST(WaitLimitsTest, InactivityWarnsOnceThenGivesUp) {
  // The wait begins at minute 5, so the limit falls at 15 and its warning at 14.
  WaitLimits limits(10, 0, 0);
  limits.StartWait(5 * kMinute);
  WaitLimits::Step step = limits.At(5 * kMinute);
  EXPECT_EQ(step.timeoutMs, 9 * kMinute) << "blocks until the warning";
  EXPECT_EQ(step.bells, 0);
  step = limits.At(14 * kMinute);
  EXPECT_EQ(step.bells, 1);
  EXPECT_EQ(step.timeoutMs, kMinute) << "then until the limit";
  step = limits.At(14 * kMinute + 30000);
  EXPECT_EQ(step.bells, 0) << "once per wait";
  EXPECT_EQ(step.timeoutMs, 30000);
  EXPECT_FALSE(step.reached);
  // The limit is reached at its exact millisecond; one before, there is still 1 to block.
  step = limits.At(15 * kMinute - 1);
  EXPECT_FALSE(step.reached);
  EXPECT_EQ(step.timeoutMs, 1);
  EXPECT_EQ(limits.At(15 * kMinute).reached, Limit::kInactivity);
}

TEST(WaitLimitsTest, EveryWaitStartsTheInactivityClockAndItsWarningAgain) {
  WaitLimits limits(2, 0, 0);
  limits.StartWait(0);
  EXPECT_EQ(limits.At(kMinute).bells, 1);
  // The second wait starts at 1:59, which moves the warning to 2:59 and the limit to 3:59. At 2:58
  // nothing is due, though the first wait would have ended at 2:00.
  limits.StartWait(kMinute + 59000);
  EXPECT_EQ(limits.At(2 * kMinute + 58000).bells, 0);
  const WaitLimits::Step step = limits.At(3 * kMinute);
  EXPECT_FALSE(step.reached) << "a key restarted the clock";
  EXPECT_EQ(step.bells, 1) << "and the next wait warns again";
  EXPECT_EQ(limits.At(3 * kMinute + 59000).reached, Limit::kInactivity);
}

TEST(WaitLimitsTest, WarningsOnlyForLimitsLongerThanTheWarning) {
  struct Case {
    int inactivity, timeLeft;
    std::int64_t at;
    int bells;
  };
  // A limit equal to its warning time gives no bell: 1 minute of inactivity or 2 of time left.
  // With 546 minutes left the bell comes at 544.
  const Case cases[] = {
      {1, 0, 0, 0},       {1, 0, 59999, 0},   {2, 0, kMinute, 1},     {0, 2, 0, 0},
      {0, 2, kMinute, 0}, {0, 3, kMinute, 1}, {0, 3, kMinute - 1, 0}, {0, 546, 544 * kMinute, 1},
  };
  for (const Case& c : cases) {
    WaitLimits limits(c.inactivity, c.timeLeft, 0);
    limits.StartWait(0);
    EXPECT_EQ(limits.At(c.at).bells, c.bells) << c.inactivity << " " << c.timeLeft << " " << c.at;
  }
}

TEST(WaitLimitsTest, TimeLeftCountsFromTheVisitAndWarnsOncePerVisit) {
  // The visit starts at 1000 ms, so the time ends at 5:01 and its warning is due at 3:01. From
  // 2:00 that leaves 1:01 to block.
  WaitLimits limits(0, 5, 1000);
  limits.StartWait(2 * kMinute);
  EXPECT_EQ(limits.At(2 * kMinute).timeoutMs, kMinute + 1000);
  EXPECT_EQ(limits.At(3 * kMinute + 1000).bells, 1);
  limits.StartWait(4 * kMinute);
  EXPECT_EQ(limits.At(4 * kMinute).bells, 0) << "not again in a later wait";
  EXPECT_EQ(limits.At(4 * kMinute).timeoutMs, kMinute + 1000);
  EXPECT_EQ(limits.At(5 * kMinute + 1000).reached, Limit::kTime);
}

TEST(WaitLimitsTest, TheFirstLimitToComeCounts) {
  struct Case {
    int inactivity, timeLeft;
    std::int64_t waitStart, at;
    Limit reached;
  };
  // Each case is asked at or after the end, as a loop that woke late would do. In the second, both
  // limits have passed by minute 40, and the earlier one, at 15, is reported.
  const Case cases[] = {
      {10, 30, 25 * kMinute, 35 * kMinute, Limit::kTime},       // time first
      {10, 30, 5 * kMinute, 40 * kMinute, Limit::kInactivity},  // idle at 15, time at 30
      {10, 30, 20 * kMinute, 30 * kMinute, Limit::kTime},       // both at once
      {10, 30, 0, 10 * kMinute, Limit::kInactivity},
  };
  for (const Case& c : cases) {
    WaitLimits limits(c.inactivity, c.timeLeft, 0);
    limits.StartWait(c.waitStart);
    EXPECT_EQ(limits.At(c.at).reached, c.reached) << c.waitStart << " " << c.at;
  }
  WaitLimits limits(10, 30, 0);
  limits.StartWait(25 * kMinute);
  // From minute 25 the moments ahead are 28 and 30 for the time left, 34 and 35 for inactivity.
  EXPECT_EQ(limits.At(25 * kMinute).timeoutMs, 3 * kMinute) << "the time warning comes first";
}

TEST(WaitLimitsTest, AShorterMinuteScalesLimitsAndWarnings) {
  // With a 50 ms minute, inactivity ends at 150 and time at 200; their warnings, one and two
  // minutes earlier, both fall at 100.
  WaitLimits limits(3, 4, 0, 50);
  limits.StartWait(0);
  EXPECT_EQ(limits.At(0).timeoutMs, 100) << "both warnings at 100";
  EXPECT_EQ(limits.At(100).bells, 2);
  EXPECT_EQ(limits.At(100).timeoutMs, 50);
  EXPECT_EQ(limits.At(150).reached, Limit::kInactivity);
}

TEST(WaitLimitsTest, LongLimitsBlockAsLongAsPollCanBeAsked) {
  // This many minutes is far more milliseconds than an int holds, so the timeout is capped instead
  // of wrapping to a negative value.
  WaitLimits limits(2147483647, 0, 0);
  limits.StartWait(0);
  EXPECT_EQ(limits.At(0).timeoutMs, 2147483647);
}

// Output waits: the stall limit (two minutes, or a shorter inactivity limit)
// counts from the last byte taken; the time left counts from the visit's
// start; the inactivity limit itself never ends an output wait.
TEST(WaitLimitsTest, OutputWaitsEndAtTheStallLimitOrTheTimeLeft) {
  struct Case {
    int inactivity, timeLeft;
    std::int64_t now, moved;
    int timeoutMs;
    bool stalled, timeUp;
  };
  // Once a wait has ended, timeoutMs keeps its -1, so the flags must be looked at first. With 3
  // minutes left at 2:00 and the last byte at 1:30, the stall would end at 3:30, so the time left
  // sets the one-minute timeout. Where both ends fall at minute 1, timeUp wins.
  const Case cases[] = {
      {0, 0, 0, 0, 2 * kMinute, false, false},
      {0, 0, 2 * kMinute - 1, 0, 1, false, false},
      {0, 0, 2 * kMinute, 0, -1, true, false},
      {0, 0, 10 * kMinute, 9 * kMinute, kMinute, false, false},
      {10, 0, 0, 0, 2 * kMinute, false, false},
      {10, 0, 9 * kMinute, 8 * kMinute, kMinute, false, false},
      {2, 0, 2 * kMinute, 0, -1, true, false},
      {1, 0, 30000, 0, 30000, false, false},
      {1, 0, kMinute, 0, -1, true, false},
      {0, 3, 2 * kMinute, kMinute + 30000, kMinute, false, false},
      {0, 3, 3 * kMinute, 2 * kMinute, -1, false, true},
      {0, 1, kMinute, 0, -1, false, true},
      {1, 1, kMinute, 0, -1, false, true},
      {0, 3, 3 * kMinute, 0, -1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.inactivity << " " << c.timeLeft << " " << c.now << " " << c.moved);
    WaitLimits limits(c.inactivity, c.timeLeft, 0);
    const WaitLimits::OutputStep step = limits.AtOutput(c.now, c.moved);
    EXPECT_EQ(step.timeoutMs, c.timeoutMs);
    EXPECT_EQ(step.stalled, c.stalled);
    EXPECT_EQ(step.timeUp, c.timeUp);
  }
  WaitLimits none;
  EXPECT_EQ(none.AtOutput(0, 0).timeoutMs, 2 * kMinute) << "no limits still bound a stall";
}

}  // namespace
}  // namespace wallnote
