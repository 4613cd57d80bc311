#include "devices/stdio_link.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>

#include <cerrno>
#include <stdexcept>
#include <string>

#include "devices/terminal_mode.h"
#include "platform/failures.h"
#include "terminal/terminal.h"
#include "testing/test_terminals.h"

namespace wallnote {
namespace {

using namespace std::string_literals;

bool IsNonBlocking(int fd) { return (fcntl(fd, F_GETFL) & O_NONBLOCK) != 0; }

// The caller behind two pipes, as inetd or socat would connect a door.
class StdioLinkOnPipesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    signal(SIGPIPE, SIG_IGN);
    link.OpenPort(1, 0, 8, 0, 38400, 0);
  }

  Pipe fromCaller;
  Pipe toCaller;
  StdioLink link{fromCaller.readEnd(), toCaller.writeEnd()};
};

TEST_F(StdioLinkOnPipesTest, SendsOnlyAtFlushOrWhenTheQueueIsFull) {
  link.SendString("Hello, ");
  link.SendString("caller\r\n");
  EXPECT_EQ(ReadNow(toCaller.readEnd()), "");
  link.FlushOutput();
  EXPECT_EQ(ReadNow(toCaller.readEnd()), "Hello, caller\r\n");

  const std::string full(kOutputLimit, '\xB0');
  link.SendString(full);
  EXPECT_EQ(ReadNow(toCaller.readEnd()), full);
}

TEST_F(StdioLinkOnPipesTest, ReadsWhatTheCallerSent) {
  EXPECT_FALSE(link.DataWaiting());
  WriteOrThrow(fromCaller.writeEnd(), "y\r");
  ASSERT_TRUE(link.DataWaiting());
  EXPECT_EQ(link.ReadChar(), 'y');
  ASSERT_TRUE(link.DataWaiting());
  EXPECT_EQ(link.ReadChar(), '\r');
  EXPECT_FALSE(link.DataWaiting());
}

TEST_F(StdioLinkOnPipesTest, EndOfFileIsAHangUpOnceEveryByteIsRead) {
  WriteOrThrow(fromCaller.writeEnd(), "q");
  fromCaller.CloseWrite();
  ASSERT_TRUE(link.DataWaiting());
  EXPECT_EQ(link.ReadChar(), 'q');
  EXPECT_THROW(link.DataWaiting(), HangUp);
  EXPECT_THROW(link.DataWaiting(), HangUp) << "stays gone";
}

TEST_F(StdioLinkOnPipesTest, ABrokenPipeIsAHangUpAndLaterOutputIsDropped) {
  toCaller.CloseRead();
  link.SendString("lost");
  EXPECT_THROW(link.FlushOutput(), HangUp);
  link.SendString("dropped");
  EXPECT_NO_THROW(link.FlushOutput());
  EXPECT_NO_THROW(link.ClosePort());
}

TEST_F(StdioLinkOnPipesTest, FlushInputDropsWhatIsWaitingNow) {
  WriteOrThrow(fromCaller.writeEnd(), "typed ahead");
  ASSERT_TRUE(link.DataWaiting());
  EXPECT_EQ(link.FlushInput(), "typed ahead") << "what is dropped goes on to the key decoder";
  EXPECT_FALSE(link.DataWaiting());
  WriteOrThrow(fromCaller.writeEnd(), "N");
  ASSERT_TRUE(link.DataWaiting());
  EXPECT_EQ(link.ReadChar(), 'N');
}

TEST_F(StdioLinkOnPipesTest, FlushInputKeepsWhatArrivesWhileItDrops) {
  // With O_ASYNC on the caller's end, every read that makes room in the pipe
  // has the kernel signal the caller before that read returns; the caller
  // then sends one more key, so it arrives while the drop is under way.
  struct sigaction sendKey {};
  sendKey.sa_sigaction = [](int, siginfo_t* info, void*) {
    const int saved = errno;
    fcntl(info->si_fd, F_SETFL, fcntl(info->si_fd, F_GETFL) & ~O_ASYNC);
    if (write(info->si_fd, "K", 1) != 1) _exit(99);
    errno = saved;
  };
  sendKey.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&sendKey.sa_mask);
  struct sigaction before {};
  ASSERT_EQ(sigaction(SIGIO, &sendKey, &before), 0);
  const int caller = fromCaller.writeEnd();
  WriteOrThrow(caller, "typed ahead");
  ASSERT_EQ(fcntl(caller, F_SETOWN, getpid()), 0);
  ASSERT_EQ(fcntl(caller, F_SETSIG, SIGIO), 0);
  ASSERT_EQ(fcntl(caller, F_SETFL, fcntl(caller, F_GETFL) | O_ASYNC), 0);

  link.FlushInput();
  fcntl(caller, F_SETFL, fcntl(caller, F_GETFL) & ~O_ASYNC);
  sigaction(SIGIO, &before, nullptr);
  ASSERT_TRUE(link.DataWaiting());
  EXPECT_EQ(link.ReadChar(), 'K');
  EXPECT_FALSE(link.DataWaiting());
}

TEST_F(StdioLinkOnPipesTest, FlushInputAtEndOfFileIsAHangUp) {
  fromCaller.CloseWrite();
  EXPECT_THROW(link.FlushInput(), HangUp);
}

TEST_F(StdioLinkOnPipesTest, NeverMakesTheSharedDescriptorsNonBlocking) {
  WriteOrThrow(fromCaller.writeEnd(), "a");
  ASSERT_TRUE(link.DataWaiting());
  link.ReadChar();
  link.SendString("b");
  link.FlushOutput();
  link.FlushInput();
  EXPECT_FALSE(IsNonBlocking(fromCaller.readEnd()));
  EXPECT_FALSE(IsNonBlocking(toCaller.writeEnd()));
  EXPECT_EQ(link.InputFd(), fromCaller.readEnd());
}

TEST_F(StdioLinkOnPipesTest, ClosePortWritesWhatIsLeft) {
  link.SendString("Goodbye\r\n");
  link.ClosePort();
  EXPECT_EQ(ReadNow(toCaller.readEnd()), "Goodbye\r\n");
}

// The pseudo-terminal a BBS hands a door, in cooked mode, at a speed and
// with a stop bit setting that must survive.
class StdioLinkOnPtyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    termios cooked = pty.SlaveSettings();
    cfsetispeed(&cooked, B2400);
    cfsetospeed(&cooked, B2400);
    cooked.c_cflag |= CSTOPB;
    cooked.c_iflag |= ICRNL | IXON | BRKINT | PARMRK;
    cooked.c_lflag |= ECHO | ICANON | ISIG | IEXTEN;
    cooked.c_oflag |= OPOST | ONLCR;
    pty.SetSlave(cooked);
    found = pty.SlaveSettings();
  }

  PtyPair pty;
  termios found{};
};

TEST_F(StdioLinkOnPtyTest, OpenPortMakesTheTerminalRawWithoutTouchingTheLine) {
  StdioLink link(pty.slave(), pty.slave());
  link.OpenPort(1, 0, 7, 2, 57600, 3);
  // The door's raw mode of what was found, speed and parity as they were,
  // whatever the drop file asked for.
  EXPECT_TRUE(SameSettings(pty.SlaveSettings(), RawSettings(found)));
  EXPECT_FALSE(IsNonBlocking(pty.slave()));
}

// A serial line a BBS handed over as a descriptor: raw as above, but
// XON/XOFF stays as the BBS set it, on or off, and nothing else of the line
// changes either.
TEST_F(StdioLinkOnPtyTest, AHandedOverSerialLineKeepsItsFlowControl) {
  for (const bool xonXoff : {true, false}) {
    termios set = found;
    set.c_iflag = xonXoff ? (set.c_iflag | IXON) : (set.c_iflag & ~static_cast<tcflag_t>(IXON));
    pty.SetSlave(set);
    const termios before = pty.SlaveSettings();
    {
      StdioLink link(pty.slave(), pty.slave(), LineSettings{}, true);
      link.OpenPort(1, 0, 7, 2, 57600, 0);
      const termios s = pty.SlaveSettings();
      EXPECT_EQ((s.c_iflag & IXON) != 0, xonXoff);
      EXPECT_EQ(s.c_iflag & IXOFF, before.c_iflag & IXOFF);
      EXPECT_EQ(s.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
      EXPECT_EQ(s.c_cflag, before.c_cflag);
      EXPECT_EQ(cfgetospeed(&s), B2400);
    }
    EXPECT_TRUE(SameSettings(pty.SlaveSettings(), before));
  }
}

TEST_F(StdioLinkOnPtyTest, ClosePortAndDestructionPutBackWhatWasFound) {
  {
    StdioLink link(pty.slave(), pty.slave());
    link.OpenPort(1, 0, 8, 0, 38400, 0);
    link.ClosePort();
    EXPECT_TRUE(SameSettings(pty.SlaveSettings(), found));
  }
  {
    StdioLink link(pty.slave(), pty.slave());
    link.OpenPort(1, 0, 8, 0, 38400, 0);
    EXPECT_FALSE(SameSettings(pty.SlaveSettings(), found));
  }
  EXPECT_TRUE(SameSettings(pty.SlaveSettings(), found));
}

TEST_F(StdioLinkOnPtyTest, PassesBytesUntranslatedBothWays) {
  StdioLink link(pty.slave(), pty.slave());
  link.OpenPort(1, 0, 8, 0, 38400, 0);
  link.SendString("a\nb\r\n");
  link.FlushOutput();
  EXPECT_EQ(pty.ReadMaster(5), "a\nb\r\n");

  // 0xFF would arrive doubled if the terminal still marked parity errors.
  const std::string typed = "\r\x03\xFF\xFE";
  WriteOrThrow(pty.master(), typed);
  std::string received;
  while (received.size() < typed.size() && (link.DataWaiting() || WaitReadable(link.InputFd()))) {
    if (link.DataWaiting()) received += static_cast<char>(link.ReadChar());
  }
  EXPECT_EQ(received, typed);
  EXPECT_FALSE(link.DataWaiting());
}

TEST_F(StdioLinkOnPtyTest, FlushInputDropsWhatArrived) {
  StdioLink link(pty.slave(), pty.slave());
  link.OpenPort(1, 0, 8, 0, 38400, 0);
  WriteOrThrow(pty.master(), "typed ahead");
  ASSERT_TRUE(WaitReadable(pty.slave()));
  EXPECT_EQ(link.FlushInput(), "typed ahead");
  EXPECT_FALSE(link.DataWaiting());
}

TEST_F(StdioLinkOnPtyTest, ClosePortAfterTheLineHungUpPutsBackWhatWasFound) {
  StdioLink link(pty.slave(), pty.slave());
  link.OpenPort(1, 0, 8, 0, 38400, 0);
  if (!HangUpTerminal(pty.slaveName())) GTEST_SKIP() << "hanging up a terminal is not allowed";
  termios refused{};
  ASSERT_NE(tcgetattr(pty.slave(), &refused), 0) << "the line did not hang up";
  EXPECT_NO_THROW(link.ClosePort());
  EXPECT_TRUE(SameSettings(SettingsOf(pty.slaveName()), found));
}

TEST_F(StdioLinkOnPtyTest, ClosePortGivesUpOnALineThatTakesTooLittle) {
  struct Case {
    const char* name;
    std::size_t freed;  // how much the caller's side reads after the line filled
  };
  const Case cases[] = {{"no room at all", 0}, {"some room, not enough", 512}};
  for (const Case& c : cases) {
    PtyPair line;
    StdioLink link(line.slave(), line.slave());
    link.OpenPort(1, 0, 8, 0, 38400, 0);
    // The line is filled through a descriptor of its own, so that the
    // door's next piece of output cannot go out whole.
    const int filler = open(line.slaveName().c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(filler, 0);
    const std::string block(1024, 'f');
    while (write(filler, block.data(), block.size()) > 0) {
    }
    close(filler);
    if (c.freed > 0) line.ReadMaster(c.freed);
    link.SendString(std::string(kOutputLimit - 1, 'w'));
    link.ClosePort();
    EXPECT_FALSE(IsNonBlocking(line.slave())) << c.name;
  }
}

TEST_F(StdioLinkOnPtyTest, ClosingTheFarEndIsAHangUp) {
  StdioLink link(pty.slave(), pty.slave());
  link.OpenPort(1, 0, 8, 0, 38400, 0);
  pty.CloseMaster();
  EXPECT_THROW(link.DataWaiting(), HangUp);
  EXPECT_NO_THROW(link.ClosePort());
}

// The caller on a socket, as inetd, systemd's Accept=yes or socat without
// pty hand it over: a telnet client's connection.
class StdioLinkOnSocketTest : public ::testing::Test {
 protected:
  StdioLinkOnSocketTest() {
    signal(SIGPIPE, SIG_IGN);
    Connect();
  }
  ~StdioLinkOnSocketTest() override { Disconnect(); }
  // A fresh connection: a link that wrote shuts its sending side down when
  // it closes.
  void Connect() {
    Disconnect();
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds_) != 0) throw std::runtime_error("socketpair");
  }
  void Disconnect() {
    for (int& fd : fds_) {
      if (fd >= 0) close(fd);
      fd = -1;
    }
  }
  int door() const { return fds_[0]; }
  int client() const { return fds_[1]; }
  // What the client has received by now.
  std::string Received() const {
    WaitReadable(client());
    return ReadNow(client());
  }

 private:
  int fds_[2] = {-1, -1};
};

// On the way out the door shuts its sending side down, so the client sees
// the end right after the farewell, and reads what the client sent last, so
// that closing the connection does not reset it; a visit that never wrote
// to the line leaves the socket as it is.
TEST_F(StdioLinkOnSocketTest, ClosingLetsTheClientReadTheFarewellToTheEnd) {
  for (const bool wrote : {true, false}) {
    Connect();
    StdioLink link(door(), door(), LineSettings{false, false, true});
    link.OpenPort(1, 0, 8, 0, 38400, 3);
    WriteOrThrow(client(), "typed late");
    if (wrote) link.SendString("Now returning you...\r\n");
    link.ClosePort();
    int unread = -1;
    ASSERT_EQ(ioctl(door(), FIONREAD, &unread), 0);
    EXPECT_EQ(unread, wrote ? 0 : 10) << wrote;
    std::string received;
    char buffer[64];
    ssize_t n = 0;
    while ((n = recv(client(), buffer, sizeof buffer, MSG_DONTWAIT)) > 0) {
      received.append(buffer, static_cast<std::size_t>(n));
    }
    EXPECT_EQ(received, wrote ? "Now returning you...\r\n" : "") << wrote;
    EXPECT_EQ(n, wrote ? 0 : -1) << "the end is seen while the door still holds the socket";
  }
}

TEST_F(StdioLinkOnSocketTest, OffersEchoAndSgaOnlyWhenItSpeaksTelnetAndReadsKeys) {
  struct Case {
    const char* name;
    LineSettings settings;
    std::string opening;
  };
  const Case cases[] = {
      {"a socket, door mode", {}, "\xff\xfb\x01\xff\xfb\x03Hi\xff\xff\r\n"},
      {"a socket, display mode", {std::nullopt, false, false}, "Hi\xff\xff\r\n"},
      {"WALLNOTE_TELNET=0", {false, false, true}, "Hi\xff\r\n"},
  };
  for (const Case& c : cases) {
    Connect();
    StdioLink link(door(), door(), c.settings);
    link.OpenPort(1, 0, 8, 0, 38400, 3);
    link.SendString("Hi\xff\r\n");
    link.FlushOutput();
    EXPECT_EQ(Received(), c.opening) << c.name;
  }
}

TEST_F(StdioLinkOnSocketTest, TakesCommandsOutAndAnswersThemAtOnce) {
  StdioLink link(door(), door());
  link.OpenPort(1, 0, 8, 0, 38400, 3);
  link.FlushOutput();
  Received();
  // A client's opening offers, a subnegotiation split across reads, IAC IAC.
  WriteOrThrow(client(),
               "\xff\xfb\x1f\xff\xfb\x01\xff\xfd\x01"
               "ab\xff\xfa\x18\x00xt"s);
  std::string keys;
  while (keys.size() < 2 && WaitReadable(link.InputFd())) {
    if (link.ReadArrived()) {
      while (link.HasReadAhead()) keys += static_cast<char>(link.ReadChar());
    }
  }
  EXPECT_EQ(Received(), "\xff\xfe\x1f\xff\xfe\x01") << "answered without waiting for output";
  WriteOrThrow(client(),
               "erm\xff\xf0"
               "c\xff\xff\r\x00"s);
  ASSERT_TRUE(WaitReadable(link.InputFd()));
  while (link.DataWaiting()) keys += static_cast<char>(link.ReadChar());
  EXPECT_EQ(keys, "abc\xff\r\x00"s);
}

// Type-ahead that is dropped still goes through the telnet decoder: the
// client's offers in it are answered and none of its command bytes come
// back as keys.
TEST_F(StdioLinkOnSocketTest, DroppedTypeAheadIsDecodedAndAnswered) {
  StdioLink link(door(), door());
  link.OpenPort(1, 0, 8, 0, 38400, 3);
  link.FlushOutput();
  Received();
  WriteOrThrow(client(), "x\xff\xfb\x18y\xff\xfa\x1f\x00\x50"s);
  ASSERT_TRUE(WaitReadable(link.InputFd()));
  EXPECT_EQ(link.FlushInput(), "xy");
  EXPECT_EQ(Received(), "\xff\xfe\x18");
  WriteOrThrow(client(), "\x00\x19\xff\xf0z"s);
  ASSERT_TRUE(WaitReadable(link.InputFd()));
  ASSERT_TRUE(link.DataWaiting());
  EXPECT_EQ(link.ReadChar(), 'z') << "the end of the split subnegotiation is no key";
}

// The caller's characters sit above telnet: a telnet command between the
// bytes of one character does not break it, and UTF-8 has no 255 to double.
TEST_F(StdioLinkOnSocketTest, Utf8UnderTelnetBothWays) {
  StdioLink link(door(), door(), LineSettings{std::nullopt, true, true});
  link.OpenPort(1, 0, 8, 0, 38400, 3);
  link.SendString("\x82\xcd\xff");
  link.FlushOutput();
  EXPECT_EQ(Received(), "\xff\xfb\x01\xff\xfb\x03\xc3\xa9\xe2\x95\x90\xc2\xa0");
  // IAC IAC stands for a byte that is no UTF-8 at all.
  WriteOrThrow(client(), "\xc3\xff\xfb\x1f\xa9\xff\xff!");
  std::string keys;
  while (keys.size() < 3 && WaitReadable(link.InputFd())) {
    while (link.DataWaiting()) keys += static_cast<char>(link.ReadChar());
  }
  EXPECT_EQ(keys, "\x82\x1a!");
  EXPECT_EQ(Received(), "\xff\xfe\x1f");
}

TEST_F(StdioLinkOnPipesTest, Utf8LineTranslatesBothWays) {
  Pipe in;
  Pipe out;
  StdioLink utf8(in.readEnd(), out.writeEnd(), LineSettings{std::nullopt, true, true});
  utf8.OpenPort(1, 0, 8, 0, 38400, 3);
  utf8.SendString("\x82t\x82 \xcd\xff");
  utf8.FlushOutput();
  EXPECT_EQ(ReadNow(out.readEnd()), "\xc3\xa9t\xc3\xa9 \xe2\x95\x90\xc2\xa0")
      << "no telnet on a pipe";
  WriteOrThrow(in.writeEnd(), "\xc3\xa9\xe2\x82\xac!");
  std::string keys;
  while (keys.size() < 3 && WaitReadable(in.readEnd())) {
    while (utf8.DataWaiting()) keys += static_cast<char>(utf8.ReadChar());
  }
  EXPECT_EQ(keys, "\x82\x1a!");
}

// A wait at which the caller sends bytes once, then lets every pause pass
// with nothing arriving; a wait without a bound would last for ever, so it
// counts as the caller gone.
class SendsOnceWait final : public KeyWait {
 public:
  SendsOnceWait(int fd, std::string bytes) : fd_(fd), bytes_(std::move(bytes)) {}
  KeySource WaitForInput(int timeoutMs) override {
    if (!bytes_.empty()) {
      WriteOrThrow(fd_, std::exchange(bytes_, {}));
      return KeySource::kLink;
    }
    if (timeoutMs < 0) throw HangUp();
    return KeySource::kTimeout;
  }

 private:
  int fd_;
  std::string bytes_;
};

// A UTF-8 lead byte with nothing after it waits a pause, as a lone ESC does,
// and is then one refused key (the bell in a line); a character cut short
// right after a lone ESC ends the ESC.
TEST_F(StdioLinkOnPipesTest, Utf8CharacterCutShortIsOneRefusedKeyAfterAPause) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string sent;
  };
  const Case cases[] = {
      {"lead byte alone", "\xc3", "\a"},           {"three-byte start", "\xe2\x95", "\a"},
      {"after a letter", "a\xc3", "a\a"},          {"after a lone ESC", "\x1b\xc3", "\a\a"},
      {"whole character", "\xc3\xa9", "\xc3\xa9"},
  };
  for (const Case& c : cases) {
    Pipe in;
    Pipe out;
    StdioLink utf8(in.readEnd(), out.writeEnd(), LineSettings{false, true, true});
    utf8.OpenPort(1, 0, 8, 0, 38400, 0);
    NoConsole console;
    SendsOnceWait wait(in.writeEnd(), c.bytes);
    Terminal terminal(utf8, console, wait);
    EXPECT_THROW(terminal.InputLine(10, InputMode::kPlain), HangUp) << c.name;
    terminal.Flush();
    EXPECT_EQ(ReadNow(out.readEnd()), c.sent) << c.name;
  }
}

TEST_F(StdioLinkOnPipesTest, TelnetOnAPipeWhenTheSettingSaysSo) {
  Pipe in;
  Pipe out;
  StdioLink telnet(in.readEnd(), out.writeEnd(), LineSettings{true, false, true});
  telnet.OpenPort(1, 0, 8, 0, 38400, 3);
  telnet.FlushOutput();
  EXPECT_EQ(ReadNow(out.readEnd()), "\xff\xfb\x01\xff\xfb\x03");
}

}  // namespace
}  // namespace wallnote
