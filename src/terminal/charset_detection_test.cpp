#include "terminal/charset_detection.h"

#include <gtest/gtest.h>

#include "testing/door_fixture.h"

namespace wallnote {
namespace {

TEST(CharsetDetectionTest, TerminalTypesThatNameCodePage437) {
  struct Case {
    const char* type;
    std::optional<CallerCharset> charset;
  };
  const Case cases[] = {
      {"ansi", CallerCharset::kCp437},
      {"ANSI", CallerCharset::kCp437},
      {"ansi-bbs", CallerCharset::kCp437},
      {"PCANSI", CallerCharset::kCp437},
      {"SyncTERM", CallerCharset::kCp437},
      {"netrunner", CallerCharset::kCp437},
      {"cp437", CallerCharset::kCp437},
      {"ibm437-ansi", CallerCharset::kCp437},
      {"xterm", std::nullopt},
      {"XTERM-256COLOR", std::nullopt},
      {"ansi-mono", std::nullopt},
      {"vt100", std::nullopt},
      {"", std::nullopt},
      {"linux", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(CharsetOfTerminalType(c.type), c.charset) << c.type;
}

// The probe goes to the caller alone; the local screen shows nothing of it.
class CharsetDetectionVisitTest : public ::testing::Test {
 protected:
  CallerCharset Detect(bool ansi = true) {
    return DetectCallerCharset(d.terminal, d.link, d.clock, ansi);
  }
  TestDevices d;
};

TEST_F(CharsetDetectionVisitTest, TheCursorReportsColumnDecides) {
  struct Case {
    const char* name;
    std::string report;
    CallerCharset charset;
  };
  const Case cases[] = {
      {"a UTF-8 terminal draws one column", "\x1b[5;2R", CallerCharset::kUtf8},
      {"a code page 437 terminal draws two", "\x1b[5;3R", CallerCharset::kCp437},
      {"a terminal that counts bytes otherwise", "\x1b[12;4R", CallerCharset::kCp437},
  };
  for (const Case& c : cases) {
    TestDevices devices;
    devices.keys.Caller(c.report);
    EXPECT_EQ(DetectCallerCharset(devices.terminal, devices.link, devices.clock, true), c.charset)
        << c.name;
    EXPECT_EQ(devices.link.sent(), "\r\xc3\xa9\x1b[6n\r  \r") << c.name;
    EXPECT_EQ(devices.console.Row(0), "") << c.name;
  }
}

// A terminal that never answers costs the caller one second, then is code
// page 437; its report, when it comes at last, is no key wherever it falls:
// in a line being typed, or split by the end of the wait and a type-ahead
// drop.
TEST_F(CharsetDetectionVisitTest, NoReportWithinASecondIsCodePage437AndALateOneIsNoKey) {
  d.keys.Idle(d.clock, 999).Idle(d.clock, 1);
  const std::int64_t start = d.clock.SteadyMs();
  EXPECT_EQ(Detect(), CallerCharset::kCp437);
  EXPECT_EQ(d.clock.SteadyMs() - start, kCharsetAnswerMs);
  d.link.TakeSent();
  d.keys.Caller("a").Caller("\x1b[5;").Caller("3R").Caller("b\r");
  EXPECT_EQ(d.terminal.InputLine(10, InputMode::kPlain), "ab");
  d.terminal.Flush();
  EXPECT_EQ(d.link.TakeSent(), "ab\r\n");

  TestDevices split;
  split.keys.Idle(split.clock, 990).Caller("\x1b[5").Idle(split.clock, 10);
  EXPECT_EQ(DetectCallerCharset(split.terminal, split.link, split.clock, true),
            CallerCharset::kCp437);
  split.link.TakeSent();
  split.keys.Caller(";2R").Caller("z\r");
  EXPECT_EQ(split.terminal.InputLine(10, InputMode::kPlain), "z");
  split.terminal.Flush();
  EXPECT_EQ(split.link.TakeSent(), "z\r\n");
}

// The terminal type the line knows decides first; only an ANSI caller with
// no decisive name gets the probe.
TEST_F(CharsetDetectionVisitTest, TheTerminalTypeDecidesBeforeTheProbe) {
  struct Case {
    const char* name;
    TerminalTypeAnswer type;
    std::string answerLater;  // the name that arrives while the door waits
    bool ansi;
    std::string report;
    CallerCharset charset;
    bool probed;
  };
  const Case cases[] = {
      {"SyncTERM", {false, "SyncTERM"}, "", true, "", CallerCharset::kCp437, false},
      {"ansi-bbs", {false, "ANSI-BBS"}, "", true, "", CallerCharset::kCp437, false},
      {"xterm is probed", {false, "XTERM"}, "", true, "\x1b[1;2R", CallerCharset::kUtf8, true},
      {"a name on its way", {true, ""}, "pcansi", true, "", CallerCharset::kCp437, false},
      {"a name on its way that is no decision",
       {true, ""},
       "xterm",
       true,
       "\x1b[1;2R",
       CallerCharset::kUtf8,
       true},
      {"a plain caller is never probed", {false, ""}, "", false, "", CallerCharset::kCp437, false},
  };
  for (const Case& c : cases) {
    TestDevices devices;
    devices.link.SetTerminalType(c.type);
    if (!c.answerLater.empty()) {
      devices.keys.Then([&] { devices.link.SetTerminalType({false, c.answerLater}); }).Caller("");
    }
    if (!c.report.empty()) devices.keys.Caller(c.report);
    EXPECT_EQ(DetectCallerCharset(devices.terminal, devices.link, devices.clock, c.ansi), c.charset)
        << c.name;
    EXPECT_EQ(devices.link.sent(), c.probed ? std::string(kCharsetProbe) : "") << c.name;
  }
}

// A telnet client that never says its terminal type holds the door one
// second before the probe, and the probe one more.
TEST_F(CharsetDetectionVisitTest, ANameThatNeverComesIsWaitedForOneSecond) {
  d.link.SetTerminalType({true, ""});
  d.keys.Idle(d.clock, kCharsetAnswerMs).Caller("\x1b[1;2R");
  const std::int64_t start = d.clock.SteadyMs();
  EXPECT_EQ(Detect(), CallerCharset::kUtf8);
  EXPECT_EQ(d.clock.SteadyMs() - start, kCharsetAnswerMs);
  EXPECT_EQ(d.link.sent(), kCharsetProbe);
}

// A key the sysop presses while the door waits for the caller's terminal
// is kept for the first prompt; what the caller types is type-ahead.
TEST_F(CharsetDetectionVisitTest, LocalKeysAreKeptAndTheCallersAreTypeAhead) {
  d.keys.Local("L").Caller("q").Caller("\x1b[1;3R");
  EXPECT_EQ(Detect(), CallerCharset::kCp437);
  d.keys.Caller("c");
  EXPECT_EQ(d.terminal.GetKey(), "L");
  EXPECT_EQ(d.terminal.GetKey(), "c");
}

}  // namespace
}  // namespace wallnote
