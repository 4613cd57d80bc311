/*
 * Runs TtyConsole on real descriptors and compares the bytes that come out at the far end. Pipes
 * serve where only the bytes matter; pseudo-terminals serve where raw mode, stopped output or a
 * hang-up does. Output waits in the console's buffer, so it reaches the far end only after a
 * Flush, a Write that outgrows the buffer, or the destructor, which is why some consoles live in
 * an inner block. Keyboard tests write first and then call ReadKey, which does not wait for a
 * first byte.
 */
#include "devices/tty_console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "devices/terminal_mode.h"
#include "testing/test_terminals.h"

namespace wallnote {
namespace {

// The flag belongs to the open file description, which other descriptors and processes may share,
// so a console that left it set would change their writes too.
bool IsNonBlocking(int fd) { return (fcntl(fd, F_GETFL) & O_NONBLOCK) != 0; }

// Reads from fd until what arrived ends with tail, or nothing more comes
// within kArrivalMs.
bool ArrivesLast(int fd, std::string_view tail) {
  std::string bytes;
  char buffer[4096];
  while (!bytes.ends_with(tail) && WaitReadable(fd)) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes.ends_with(tail);
}

// The screen is a pipe: what the console wrote can be read back exactly,
// and nothing shows before it is written.
class TtyConsoleScreenTest : public ::testing::Test {
 protected:
  std::string Shown() { return ReadNow(screen.readEnd()); }

  // Declared before the console: the pipe is open when the console is built, and the console,
  // destroyed first, can still write its last flush.
  Pipe screen;
  TtyConsole console{-1, screen.writeEnd()};
};

// One console runs all the cases and remembers the last colours sent, so neighbouring colour cases
// need different pairs. For 11 on 0: 11 is at least 8, which adds "1;"; 11 % 8 is 3, whose ANSI
// index is 6, giving 36; background 0 gives 40.
TEST_F(TtyConsoleScreenTest, ShowsEachOperationAsTerminalBytes) {
  struct Case {
    const char* name;
    std::function<void(TtyConsole&)> action;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"double line", [](TtyConsole& c) { c.Write("\xCD\xCD"); }, "══"},
      {"block", [](TtyConsole& c) { c.Write("\xFE"); }, "■"},
      {"box corners", [](TtyConsole& c) { c.Write("\xC9\xBB\xC8\xBC"); }, "╔╗╚╝"},
      {"ascii and escapes unchanged", [](TtyConsole& c) { c.Write("A\x1b[1m\x82!"); },
       "A\x1b[1mé!"},
      {"clear", [](TtyConsole& c) { c.Clear(); }, "\x1b[2J\x1b[H"},
      {"new line", [](TtyConsole& c) { c.NewLine(); }, "\r\n"},
      {"backspace", [](TtyConsole& c) { c.Backspace(); }, "\b \b"},
      {"bright cyan on black", [](TtyConsole& c) { c.SetColors(11, 0); }, "\x1b[0;1;36;40m"},
      {"red on white", [](TtyConsole& c) { c.SetColors(4, 7); }, "\x1b[0;31;47m"},
      {"bright white on blue", [](TtyConsole& c) { c.SetColors(15, 1); }, "\x1b[0;1;37;44m"},
      {"dark grey on brown", [](TtyConsole& c) { c.SetColors(8, 6); }, "\x1b[0;1;30;43m"},
  };
  for (const Case& c : cases) {
    c.action(console);
    console.Flush();
    EXPECT_EQ(Shown(), c.shown) << c.name;
  }
}

TEST_F(TtyConsoleScreenTest, SendsColoursOnlyWhenTheyChange) {
  console.SetColors(14, 0);
  console.SetColors(14, 0);
  console.Write("x");
  console.SetColors(14, 0);
  // The sequence for 2 begins with 0, which turns off the bold that 14 switched on.
  console.SetColors(2, 0);
  console.Flush();
  EXPECT_EQ(Shown(), "\x1b[0;1;33;40mx\x1b[0;32;40m");
}

TEST_F(TtyConsoleScreenTest, WritesOnlyAtFlushOrWhenTheBufferIsLarge) {
  console.Write("held");
  EXPECT_EQ(Shown(), "");
  console.Flush();
  EXPECT_EQ(Shown(), "held");

  // Must reach kOutputLimit yet fit in the pipe, as nobody reads meanwhile. Write checks the size
  // after adding the whole text, so one flush takes all 9000 bytes.
  const std::string large(9000, 'z');
  console.Write(large);
  EXPECT_EQ(Shown(), large);
}

TEST(TtyConsoleTest, DestructionWritesWhatIsLeftAndResetsColoursItSent) {
  struct Case {
    const char* name;
    std::function<void(TtyConsole&)> action;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"no colours", [](TtyConsole& c) { c.Write("bye"); }, "bye"},
      {"colours",
       [](TtyConsole& c) {
         c.SetColors(14, 0);
         c.Write("bye");
       },
       "\x1b[0;1;33;40mbye\x1b[0m"},
      {"colours already written",
       [](TtyConsole& c) {
         // Empties the buffer early, so the final reset shows that the destructor goes by
         // colours_, not by what is still unsent.
         c.SetColors(2, 1);
         c.Flush();
         c.Clear();
       },
       "\x1b[0;32;44m\x1b[2J\x1b[H\x1b[0m"},
  };
  for (const Case& c : cases) {
    Pipe screen;
    {
      TtyConsole console(-1, screen.writeEnd());
      c.action(console);
    }
    EXPECT_EQ(ReadNow(screen.readEnd()), c.shown) << c.name;
  }
}

TEST(TtyConsoleTest, AFileAsScreenIsWrittenWhereItsDescriptorStands) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  const int fd = fileno(file);
  // Moves the descriptor to offset 5. A console that wrote from offset 0 would leave "tail "
  // instead.
  WriteOrThrow(fd, "head ");
  {
    TtyConsole console(-1, fd);
    console.Write("tail");
  }
  std::string content(64, '\0');
  const ssize_t n = pread(fd, content.data(), content.size(), 0);
  content.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  EXPECT_EQ(content, "head tail");
  std::fclose(file);
}

// A screen that stops taking output must never hold the door: not a window
// nobody reads, not one the sysop stopped with Scroll Lock or Ctrl-S.
TEST(TtyConsoleTest, AScreenThatTakesNothingNeverHoldsTheDoor) {
  struct Case {
    const char* name;
    bool window;   // a terminal window rather than a pipe
    bool stopped;  // its output stopped, rather than only not read
  };
  const Case cases[] = {
      {"pipe nobody reads", false, false},
      {"window nobody reads", true, false},
      {"window stopped", true, true},
  };
  // Far more than any of them holds.
  const std::string flood(1 << 20, 'x');
  for (const Case& c : cases) {
    Pipe pipe;
    PtyPair window;
    const int screen = c.window ? window.slave() : pipe.writeEnd();
    const int farEnd = c.window ? window.master() : pipe.readEnd();
    const termios found = window.SlaveSettings();
    const auto stall = [&] {
      if (c.stopped) tcflow(window.slave(), TCOOFF);
    };
    {
      TtyConsole console(c.window ? window.slave() : -1, screen);
      stall();
      // A megabyte passes kOutputLimit, so this Write flushes by itself, waits up to kStallMs and
      // drops what did not fit. The Flush after it finds an empty buffer, and the one after "more"
      // polls with a timeout of 0 because stalled_ is set.
      console.Write(flood);
      console.Flush();
      console.Write("more");
      console.Flush();
      EXPECT_FALSE(IsNonBlocking(screen)) << c.name;

      // Once the screen takes bytes again, new output shows.
      if (c.stopped) tcflow(window.slave(), TCOON);
      // Draining makes room, so the next flush can write and clear stalled_. Parts of the flood
      // may still come first, hence ArrivesLast.
      ReadNow(farEnd);
      console.Write("again");
      console.Flush();
      EXPECT_TRUE(ArrivesLast(farEnd, "again")) << c.name;

      // The way out neither waits for a stopped window for good nor leaves
      // the terminal raw.
      stall();
      console.SetColors(12, 0);
      console.Write("bye");
    }
    EXPECT_TRUE(SameSettings(window.SlaveSettings(), found)) << c.name;
    if (c.stopped) tcflow(window.slave(), TCOON);
  }
}

TEST(TtyConsoleTest, AScreenThatIsGoneIsIgnored) {
  // By default a write to a pipe without a reader ends the process with SIGPIPE; ignored, it
  // returns EPIPE. The setting is process-wide and outlasts this test.
  signal(SIGPIPE, SIG_IGN);
  Pipe screen;
  screen.CloseRead();
  TtyConsole console(-1, screen.writeEnd());
  console.Write("nobody looks");
  EXPECT_NO_THROW(console.Flush());
  console.Write("still nobody");
  EXPECT_NO_THROW(console.Flush());
}

TEST(TtyConsoleTest, WithoutAKeyboardHasNoKeysAndNoDescriptor) {
  Pipe screen;
  TtyConsole console(-1, screen.writeEnd());
  EXPECT_EQ(console.InputFd(), -1);
  EXPECT_EQ(console.ReadKey(), std::nullopt);
}

// The keyboard is a pipe: every byte written is there at once.
class TtyConsoleKeyboardTest : public ::testing::Test {
 protected:
  std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    while (std::optional<std::string> key = console.ReadKey()) keys.push_back(*key);
    return keys;
  }

  Pipe keyboard;
  Pipe screen;
  TtyConsole console{keyboard.readEnd(), screen.writeEnd()};
};

TEST_F(TtyConsoleKeyboardTest, ReturnsDecodedKeysOneAtATime) {
  EXPECT_EQ(console.ReadKey(), std::nullopt);
  WriteOrThrow(keyboard.writeEnd(), "a\x1b[A\xC3\xA9\x1b[24~\r");
  const std::vector<std::string> expected = {"a", std::string("\0\x48", 2), "\x82",
                                             std::string("\0\x86", 2), "\r"};
  EXPECT_EQ(Keys(), expected);
}

TEST_F(TtyConsoleKeyboardTest, ALoneEscapeArrivesAfterAShortPause) {
  // The first ReadKey takes in both bytes and gives "x" without waiting, since a key is ready. The
  // second finds only the ESC pending, waits kEscapePauseMs and then has Pause make it a key.
  WriteOrThrow(keyboard.writeEnd(), "x\x1b");
  const std::vector<std::string> expected = {"x", "\x1b"};
  EXPECT_EQ(Keys(), expected);
}

TEST_F(TtyConsoleKeyboardTest, EndOfFileClosesTheKeyboardForGood) {
  WriteOrThrow(keyboard.writeEnd(), "k");
  keyboard.CloseWrite();
  // The closed end goes unnoticed until a read returns 0, and that happens only in the call after
  // the one that gives "k".
  EXPECT_EQ(console.InputFd(), keyboard.readEnd());
  EXPECT_EQ(console.ReadKey(), "k");
  EXPECT_EQ(console.ReadKey(), std::nullopt);
  EXPECT_EQ(console.InputFd(), -1);
  EXPECT_EQ(console.ReadKey(), std::nullopt);
}

// The sysop's terminal window: the master is the window, the slave the
// terminal the door runs on.
class TtyConsoleOnPtyTest : public ::testing::Test {
 protected:
  PtyPair pty;
};

TEST_F(TtyConsoleOnPtyTest, IsRawWhileItLivesAndRestoredAfter) {
  termios found = pty.SlaveSettings();
  found.c_iflag |= PARMRK;
  pty.SetSlave(found);
  found = pty.SlaveSettings();
  // If the terminal were not in cooked mode to begin with, the raw check below could pass without
  // the console changing anything.
  ASSERT_NE(found.c_lflag & ICANON, 0u);
  {
    TtyConsole console(pty.slave(), pty.slave());
    EXPECT_TRUE(SameSettings(pty.SlaveSettings(), RawSettings(found)));
  }
  EXPECT_TRUE(SameSettings(pty.SlaveSettings(), found));
}

TEST_F(TtyConsoleOnPtyTest, ShowsCodePage437AsUtf8OnTheWindow) {
  TtyConsole console(pty.slave(), pty.slave());
  console.Write("\xC9\xCD\xBB");
  console.NewLine();
  console.Flush();
  // Three box characters of 3 bytes each plus CR LF make 11.
  EXPECT_EQ(pty.ReadMaster(11), "╔═╗\r\n");
}

TEST_F(TtyConsoleOnPtyTest, ReadsEnterAsCr) {
  TtyConsole console(pty.slave(), pty.slave());
  WriteOrThrow(pty.master(), "\r");
  // ReadKey polls with a timeout of 0, so the byte must have crossed to the slave first.
  ASSERT_TRUE(WaitReadable(console.InputFd()));
  EXPECT_EQ(console.ReadKey(), "\r");
}

TEST_F(TtyConsoleOnPtyTest, AWindowThatClosesEndsTheKeyboard) {
  TtyConsole console(pty.slave(), pty.slave());
  pty.CloseMaster();
  EXPECT_EQ(console.ReadKey(), std::nullopt);
  EXPECT_EQ(console.InputFd(), -1);
  console.Write("gone");
  EXPECT_NO_THROW(console.Flush());
}

}  // namespace
}  // namespace wallnote
