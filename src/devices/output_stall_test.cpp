// Output to a caller who stops reading, with the real links, the machine's
// clock and a minute of 50 milliseconds: a pipe nobody reads, a serial line
// held by XOFF. The door must give up at the stall limit or at the end of the
// time left, never wait for ever, and its last words must neither wait long
// nor throw. Nothing is timed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "devices/poll_key_wait.h"
#include "devices/serial_link.h"
#include "devices/stdio_link.h"
#include "devices/tty_console.h"
#include "platform/clock.h"
#include "platform/failures.h"
#include "terminal/terminal.h"
#include "testing/test_terminals.h"

namespace wallnote {
namespace {

constexpr std::int64_t kShortMinuteMs = 50;
// Much more than any pipe or terminal holds.
constexpr std::size_t kFlood = 1 << 20;

enum class End { kNone, kHangUp, kTimeUp };

// Sends text and writes it out; how the write ended.
End SendAndFlush(Terminal& terminal, const std::string& text) {
  try {
    terminal.SendText(text);
    terminal.Flush();
  } catch (const HangUp&) {
    return End::kHangUp;
  } catch (const LimitReached& reached) {
    return reached.limit() == Limit::kTime ? End::kTimeUp : End::kNone;
  }
  return End::kNone;
}

std::string Flood() {
  std::string text;
  while (text.size() < kFlood) text += "Read Nonstop: a line of the board.\r\n";
  return text;
}

bool IsPrefix(const std::string& part, const std::string& whole) {
  return whole.compare(0, part.size(), part) == 0;
}

class OutputStallTest : public ::testing::Test {
 protected:
  OutputStallTest() {
    // As the door does: a reader that has gone is EPIPE, not a signal.
    signal(SIGPIPE, SIG_IGN);
    // The smallest pipe fills at once.
    fcntl(toCaller.writeEnd(), F_SETPIPE_SZ, 4096);
  }

  // What the caller's end holds, read after the door gave up.
  std::string Arrived() { return ReadNow(toCaller.readEnd()); }

  Pipe keyboard;
  Pipe screen;
  Pipe fromCaller;
  Pipe toCaller;
  TtyConsole console{-1, screen.writeEnd()};
  StdioLink link{fromCaller.readEnd(), toCaller.writeEnd()};
  PollKeyWait wait{console, link};
  Terminal terminal{link, console, wait};
  SystemClock clock;
};

// A line that takes nothing ends at the stall limit (two minutes, or the
// inactivity limit when shorter) or at the end of the time left, whichever
// comes first; what the caller's end got is the start of what was sent.
TEST_F(OutputStallTest, ALineThatTakesNothingEndsAtTheStallLimitOrTheTimeLeft) {
  struct Case {
    int inactivity, timeLeft;
    End end;
  };
  const Case cases[] = {
      {0, 0, End::kHangUp}, {1, 0, End::kHangUp},  {3, 0, End::kHangUp},
      {0, 1, End::kTimeUp}, {0, 60, End::kHangUp},
  };
  const std::string flood = Flood();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.inactivity << " " << c.timeLeft);
    StdioLink line{fromCaller.readEnd(), toCaller.writeEnd()};
    Terminal door{line, console, wait};
    door.LimitWaits(clock, WaitLimits(c.inactivity, c.timeLeft, clock.SteadyMs(), kShortMinuteMs));
    ASSERT_EQ(SendAndFlush(door, flood), c.end);
    const std::string arrived = Arrived();
    EXPECT_FALSE(arrived.empty());
    EXPECT_TRUE(IsPrefix(arrived, flood));
    if (c.end == End::kHangUp) {
      // The caller counts as gone: nothing more is sent, and reading says so.
      line.SendString("more");
      line.FlushOutput();
      EXPECT_EQ(Arrived(), "");
      EXPECT_THROW(line.ReadArrived(), HangUp);
    } else {
      // What the line had not taken is dropped, and the farewell waits for
      // no stuck line and throws nothing.
      door.BeginLastWords();
      EXPECT_EQ(SendAndFlush(door, "Your time is up.\r\n"), End::kNone);
      ReadNow(toCaller.readEnd());
      EXPECT_EQ(SendAndFlush(door, "Now returning you\r\n"), End::kNone);
      EXPECT_EQ(Arrived(), "Now returning you\r\n");
    }
  }
}

// Read Nonstop on a slow line takes longer than the inactivity limit; a line
// that keeps taking bytes is never given up on, and gets every byte.
TEST_F(OutputStallTest, ASlowLineThatKeepsTakingBytesGetsEverything) {
  // Long enough that a busy machine's pauses between reads stay under it.
  const std::int64_t minuteMs = 1000;
  terminal.LimitWaits(clock, WaitLimits(1, 0, clock.SteadyMs(), minuteMs));
  std::string text;
  while (text.size() < std::size_t{64} * 1024) text += "A line of a message, slowly.\r\n";
  std::atomic<bool> done{false};
  std::string received;
  std::thread reader([&] {
    char buffer[256];
    while (!done || WaitReadable(toCaller.readEnd())) {
      const ssize_t n = read(toCaller.readEnd(), buffer, sizeof buffer);
      if (n <= 0) break;
      received.append(buffer, static_cast<std::size_t>(n));
      if (received.size() == text.size()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  const End end = SendAndFlush(terminal, text);
  done = true;
  reader.join();
  EXPECT_EQ(end, End::kNone);
  EXPECT_EQ(received, text);
}

// The last words on a line that takes nothing, or whose reader has gone,
// return without throwing and leave nothing queued behind them.
TEST_F(OutputStallTest, LastWordsNeitherWaitForAStuckLineNorThrow) {
  terminal.LimitWaits(clock, WaitLimits(0, 0, clock.SteadyMs(), kShortMinuteMs));
  terminal.BeginLastWords();
  EXPECT_EQ(SendAndFlush(terminal, Flood()), End::kNone);
  ReadNow(toCaller.readEnd());
  EXPECT_EQ(SendAndFlush(terminal, "Thank you\r\n"), End::kNone);
  EXPECT_EQ(Arrived(), "Thank you\r\n");
  toCaller.CloseRead();
  EXPECT_EQ(SendAndFlush(terminal, Flood()), End::kNone);
}

// A serial caller who sends XOFF and never XON: the driver takes nothing
// more, and the visit ends as a hang-up instead of waiting for ever.
TEST(OutputStallSerialTest, XoffNeverTakenBackIsAHangUp) {
  PtyPair pty;
  Pipe screen;
  SerialLink line(pty.slaveName());
  line.OpenPort(1, 0, 8, 0, 38400, 3);
  TtyConsole console{-1, screen.writeEnd()};
  PollKeyWait wait{console, line};
  Terminal terminal{line, console, wait};
  SystemClock clock;
  terminal.LimitWaits(clock, WaitLimits(0, 0, clock.SteadyMs(), kShortMinuteMs));
  WriteOrThrow(pty.master(), "\x13");
  // The line discipline takes the XOFF in its own time.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(SendAndFlush(terminal, Flood()), End::kHangUp);
}

}  // namespace
}  // namespace wallnote
