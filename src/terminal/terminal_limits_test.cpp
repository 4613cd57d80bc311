// The limits on waiting, through the in-memory devices: the fake clock moves
// only while the scripted key wait is idle, so no test waits for real time.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "terminal/pager.h"
#include "terminal/terminal.h"
#include "testing/door_fixture.h"

namespace wallnote {
namespace {

// Runs wait and returns the limit it stopped at, if any.
std::optional<Limit> Reached(const std::function<void()>& wait) {
  try {
    wait();
  } catch (const LimitReached& reached) {
    return reached.limit();
  }
  return std::nullopt;
}

class TerminalLimitsTest : public ::testing::Test {
 protected:
  void SetLimits(int inactivityMinutes, int timeLeftMinutes) {
    d.terminal.LimitWaits(d.clock, WaitLimits(inactivityMinutes, timeLeftMinutes, 0));
  }
  std::string Sent() {
    d.terminal.Flush();
    return d.link.TakeSent();
  }
  TestDevices d;
  Terminal& t = d.terminal;
};

// Every kind of wait gives up at either limit, with its warning bell on both
// screens; when each limit ends and warns is the rule of WaitLimits.
TEST_F(TerminalLimitsTest, EveryKindOfWaitGivesUpWithTheBellOnBothScreens) {
  struct Wait {
    const char* name;
    std::function<void(Terminal&)> wait;
    std::string prompt;  // what the wait itself sends before waiting
  };
  const Wait waits[] = {
      {"GetKey", [](Terminal& t) { t.GetKey(); }, ""},
      {"InputLine", [](Terminal& t) { t.InputLine(78, InputMode::kPlain); }, ""},
      {"masked InputLine", [](Terminal& t) { t.InputLine(10, InputMode::kMasked); }, ""},
      {"WaitForChoice", [](Terminal& t) { t.WaitForChoice("RQ"); }, ""},
      {"AskYesNo", [](Terminal& t) { t.AskYesNo(true); }, "[Yes] "},
      {"MorePrompt", [](Terminal& t) { MorePrompt(t); }, "--MORE-- "},
  };
  struct Limits {
    int inactivity, timeLeft;
    Limit reached;
  };
  const Limits limits[] = {{10, 0, Limit::kInactivity}, {0, 10, Limit::kTime}};
  for (const Wait& w : waits) {
    for (const Limits& l : limits) {
      TestDevices devices;
      devices.terminal.LimitWaits(devices.clock, WaitLimits(l.inactivity, l.timeLeft, 0));
      devices.keys.Idle(devices.clock, kForever);
      EXPECT_EQ(Reached([&] { w.wait(devices.terminal); }), l.reached) << w.name;
      EXPECT_EQ(devices.clock.SteadyMs(), 10 * kMinute) << w.name;
      devices.terminal.Flush();
      const std::string sent = devices.link.TakeSent();
      EXPECT_NE(sent.find(w.prompt), std::string::npos) << w.name;
      EXPECT_TRUE(sent.ends_with("\a")) << w.name << ": the warning is the last thing sent";
      EXPECT_EQ(std::count(sent.begin(), sent.end(), '\a'), 1) << w.name;
      EXPECT_EQ(devices.console.bells(), 1) << w.name << ": the sysop hears it too";
      EXPECT_EQ(devices.keys.waits(), 2) << w.name << ": one wait to the warning, one to the limit";
    }
  }
}

TEST_F(TerminalLimitsTest, EveryKeyStartsTheClockAgain) {
  SetLimits(10, 0);
  // Nine and a half minutes before each key of the line, the local one too.
  d.keys.Idle(d.clock, 9 * kMinute + 30000).Caller("a");
  d.keys.Idle(d.clock, 9 * kMinute + 30000).Local("b");
  d.keys.Idle(d.clock, 9 * kMinute + 30000).Caller("\r");
  EXPECT_EQ(t.InputLine(78, InputMode::kPlain), "ab");
  EXPECT_EQ(Sent(), "\aa\ab\a\r\n") << "one warning in each wait";
  EXPECT_EQ(d.clock.SteadyMs(), 3 * (9 * kMinute + 30000));

  // A refused key is a key too.
  d.keys.Idle(d.clock, 9 * kMinute).Caller("x").Idle(d.clock, 9 * kMinute).Caller("q");
  EXPECT_EQ(t.WaitForChoice("Q"), 'Q');
  EXPECT_EQ(Sent(), "\a\a\a");
}

// A terminal given no limits, or limits of 0, waits as long as the caller
// takes: no clock is asked and no bell rings.
TEST_F(TerminalLimitsTest, WithoutLimitsAKeyMayComeAnyTimeLater) {
  for (int minutes : {-1, 0}) {
    TestDevices devices;
    if (minutes == 0) devices.terminal.LimitWaits(devices.clock, WaitLimits(0, 0, 0));
    devices.keys.Idle(devices.clock, kForever).Caller("k");
    EXPECT_EQ(devices.terminal.GetKey(), "k");
    devices.terminal.Flush();
    EXPECT_EQ(devices.link.TakeSent(), "");
  }
}

// The terminal keeps one set of limits for the whole visit: the caller's
// time counts across waits and keys, with one warning two minutes before the
// end, then the end, however busy the caller is.
TEST_F(TerminalLimitsTest, TheTimeLeftLastsAcrossWaitsAndKeys) {
  SetLimits(10, 5);
  d.keys.Idle(d.clock, 2 * kMinute).Caller("a");
  EXPECT_EQ(t.GetKey(), "a");
  d.keys.Idle(d.clock, 2 * kMinute).Caller("b");
  EXPECT_EQ(t.GetKey(), "b");
  EXPECT_EQ(Sent(), "\a") << "at three minutes";
  d.keys.Idle(d.clock, 30000).Caller("c");
  EXPECT_EQ(t.GetKey(), "c");
  EXPECT_EQ(Sent(), "") << "once per visit";
  d.keys.Idle(d.clock, kForever);
  EXPECT_EQ(Reached([&] { t.InputLine(78, InputMode::kPlain); }), Limit::kTime);
  EXPECT_EQ(d.clock.SteadyMs(), 5 * kMinute);
  EXPECT_EQ(Sent(), "");
}

}  // namespace
}  // namespace wallnote
