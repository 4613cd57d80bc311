/*
 * Checks the serial line at two levels. The functions that choose speeds, build termios settings
 * and judge the carrier are called directly with made-up values; SerialLink then runs mostly on
 * the slave side of a pseudo-terminal, whose master side plays the caller by reading, writing or
 * closing. Settings are read back from the terminal, so a test sees what it kept rather than what
 * the link asked for. The pseudo-terminal has no modem lines, so a missing carrier is tested only
 * through CarrierAbsent.
 */
#include "devices/serial_link.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <string>

#include "platform/failures.h"
#include "testing/fatal_error_text.h"
#include "testing/test_terminals.h"

namespace wallnote {
namespace {

// The speed OpenPort asks for first.
std::optional<speed_t> NearestSpeed(std::int32_t baud) {
  const std::vector<speed_t> speeds = SpeedsNearestFirst(baud);
  if (speeds.empty()) return std::nullopt;
  return speeds.front();
}

TEST(NearestSpeedTest, PicksTheNearestTermiosSpeed) {
  struct Case {
    std::int32_t baud;
    std::optional<speed_t> speed;
  };
  // 14400 lies 4800 from both 9600 and 19200 and takes the faster, as 28800 does between 19200 and
  // 38400. 76800 is 19200 above 57600 but 38400 below 115200. Requests outside the table get its
  // nearer end, 50 or 4000000, while 0 and negative ones get no speed.
  const Case cases[] = {
      {300, B300},     {2400, B2400},       {9600, B9600},     {38400, B38400},
      {57600, B57600}, {115200, B115200},   {14400, B19200},   {28800, B38400},
      {33600, B38400}, {31250, B38400},     {1, B50},          {100, B110},
      {76800, B57600}, {5000000, B4000000}, {0, std::nullopt}, {-9600, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(NearestSpeed(c.baud), c.speed) << c.baud;
}

TEST(NearestSpeedTest, OrdersEveryOtherSpeedByDistance) {
  const std::vector<speed_t> speeds = SpeedsNearestFirst(14400);
  // The indexes below need these entries, hence ASSERT; 30 is the size of the speed table, so a
  // speed added there changes this number.
  ASSERT_EQ(speeds.size(), 30u);
  EXPECT_EQ(speeds[0], B19200);  // as near as 9600; the faster goes first
  EXPECT_EQ(speeds[1], B9600);
  EXPECT_EQ(speeds[2], B4800);
  EXPECT_EQ(speeds.back(), B4000000);
  EXPECT_TRUE(SpeedsNearestFirst(0).empty());
}

// A line as a BBS might leave it: cooked, 7 bits, odd parity, two stop bits,
// 1200 baud, XON/XOFF.
termios CookedLine() {
  termios t{};
  // IXON is set without IXOFF, so a test can tell flow control left as found from both bits set or
  // both cleared.
  t.c_iflag = ICRNL | IXON | ISTRIP | BRKINT | INLCR | IGNBRK | PARMRK;
  t.c_oflag = OPOST | ONLCR;
  t.c_cflag = CS7 | PARENB | PARODD | CSTOPB | CLOCAL | HUPCL;
  t.c_lflag = ECHO | ICANON | ISIG | IEXTEN | ECHOE;
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 5;
  cfsetispeed(&t, B1200);
  cfsetospeed(&t, B1200);
  return t;
}

TEST(SerialSettingsTest, MakesTheLineRawWhateverTheRequest) {
  const termios found = CookedLine();
  // Both ways, because SerialSettings returns early without a speed and the raw flags have to be
  // set before that.
  for (std::optional<speed_t> speed : {std::optional<speed_t>(B9600), std::optional<speed_t>()}) {
    const termios s = SerialSettings(found, 8, 0, speed, 0);
    EXPECT_EQ(s.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
    EXPECT_EQ(s.c_iflag & (ICRNL | INLCR | IGNCR | ISTRIP | BRKINT | IGNBRK | PARMRK), 0u);
    EXPECT_EQ(s.c_oflag & OPOST, 0u);
    EXPECT_NE(s.c_cflag & CREAD, 0u);
    // Whether the carrier is watched and whether DTR drops on close stay as found; OpenPort relies
    // on CLOCAL for its carrier check.
    EXPECT_EQ(s.c_cflag & (CLOCAL | HUPCL), found.c_cflag & (CLOCAL | HUPCL));
    EXPECT_EQ(s.c_cc[VMIN], 1);
    EXPECT_EQ(s.c_cc[VTIME], 0);
  }
}

TEST(SerialSettingsTest, SetsFormatAndFlowAsAsked) {
  struct Case {
    const char* name;
    int dataBits, parity;
    std::optional<speed_t> speed;
    int flow;
    tcflag_t size, parityBits, stopBits, hardwareFlow, softwareFlow;
    speed_t speedFound;
  };
  const tcflag_t odd = PARENB | PARODD;
  const tcflag_t xonXoff = IXON | IXOFF;
  // In the row of unknown values, size 6, parity 5 and flow 9 each keep what CookedLine had, yet
  // the second stop bit goes because a speed is given. In the last row no speed means that 8 and 0
  // are ignored, while flow 2 still applies and clears the IXON found.
  const Case cases[] = {
      {"8N1 both flows", 8, 0, B38400, 3, CS8, 0, 0, CRTSCTS, xonXoff, B38400},
      {"7E1 no flow", 7, 2, B2400, 0, CS7, PARENB, 0, 0, 0, B2400},
      {"8O1 XON/XOFF", 8, 1, B9600, 1, CS8, odd, 0, 0, xonXoff, B9600},
      {"8N1 RTS/CTS", 8, 0, B19200, 2, CS8, 0, 0, CRTSCTS, 0, B19200},
      {"unknown size, parity, flow", 6, 5, B9600, 9, CS7, odd, 0, 0, IXON, B9600},
      {"no speed: format as found", 8, 0, std::nullopt, 2, CS7, odd, CSTOPB, CRTSCTS, 0, B1200},
  };
  for (const Case& c : cases) {
    const termios s = SerialSettings(CookedLine(), c.dataBits, c.parity, c.speed, c.flow);
    EXPECT_EQ(s.c_cflag & CSIZE, c.size) << c.name;
    EXPECT_EQ(s.c_cflag & (PARENB | PARODD), c.parityBits) << c.name;
    EXPECT_EQ(s.c_cflag & CSTOPB, c.stopBits) << c.name;
    EXPECT_EQ(s.c_cflag & CRTSCTS, c.hardwareFlow) << c.name;
    EXPECT_EQ(s.c_iflag & xonXoff, c.softwareFlow) << c.name;
    EXPECT_EQ(cfgetospeed(&s), c.speedFound) << c.name;
    EXPECT_EQ(cfgetispeed(&s), c.speedFound) << c.name;
  }
}

TEST(CarrierAbsentTest, OnlyAWatchedCarrierThatIsMissingMeansTheCallerHasGone) {
  struct Case {
    const char* name;
    tcflag_t controlFlags;
    std::optional<int> modemLines;
    bool absent;
  };
  const tcflag_t watched = CS8 | CREAD;
  const tcflag_t ignored = watched | CLOCAL;
  // Absence needs all three: CLOCAL off, modem lines that could be read, and TIOCM_CD missing from
  // them. DSR and CTS do not count as a carrier.
  const Case cases[] = {
      {"watched, carrier up", watched, TIOCM_CD | TIOCM_DSR, false},
      {"watched, no carrier", watched, TIOCM_DSR | TIOCM_CTS, true},
      {"watched, lines unreadable", watched, std::nullopt, false},
      {"ignored, carrier up", ignored, TIOCM_CD, false},
      {"ignored, no carrier", ignored, 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CarrierAbsent(c.controlFlags, c.modemLines), c.absent) << c.name;
  }
}

TEST(SerialLinkTest, PortZeroOpensNothing) {
  // The path does not exist, so an OpenPort that tried it would throw; the calls after it have to
  // cope with no descriptor.
  SerialLink link("/nonexistent/ttyS0");
  link.OpenPort(0, 4, 8, 0, 38400, 3);
  link.SendString("never sent");
  link.FlushOutput();
  link.FlushInput();
  EXPECT_FALSE(link.DataWaiting());
  EXPECT_EQ(link.InputFd(), -1);
  link.ClosePort();
}

TEST(SerialLinkTest, FailingToOpenTheDeviceIsFatal) {
  struct Case {
    const char* path;
    int code;
  };
  // The first path fails in open(); /dev/null opens but has no terminal settings to save, so
  // OpenPort closes it again before it throws.
  const Case cases[] = {{"/nonexistent/ttyS0", error_code::kFileNotFound},
                        {"/dev/null", error_code::kDeviceIo}};  // not a terminal
  for (const Case& c : cases) {
    SerialLink link(c.path);
    EXPECT_EQ(FatalErrorText([&] { link.OpenPort(1, 4, 8, 0, 38400, 3); }),
              ErrorText(c.code, ErrorLocation::kSerialOpen))
        << c.path;
    EXPECT_EQ(link.InputFd(), -1);
  }
}

// The caller's modem is the master side of a pseudo-terminal; the door
// opens the slave by name, as it opens /dev/ttyS0.
class SerialLinkOnPtyTest : public ::testing::Test {
 protected:
  void SetUp() override { signal(SIGPIPE, SIG_IGN); }

  // Waits until the link has a byte, as the key wait would.
  bool WaitForData(SerialLink& link) {
    // The link is asked before each wait, as a byte it already holds would not make the descriptor
    // readable again.
    for (int i = 0; i < 2 && !link.DataWaiting(); ++i) {
      if (!WaitReadable(link.InputFd())) return false;
    }
    return link.DataWaiting();
  }

  // Puts the line at 1200 bps with two stop bits, settings neither the door's
  // request nor a hang-up would bring about, and returns them as the line
  // keeps them.
  termios SlowLineFound() {
    termios found = pty.SlaveSettings();
    cfsetispeed(&found, B1200);
    cfsetospeed(&found, B1200);
    found.c_cflag |= CSTOPB;
    pty.SetSlave(found);
    return pty.SlaveSettings();
  }

  PtyPair pty;
};

TEST_F(SerialLinkOnPtyTest, SetsARawLineAtTheNearestSpeed) {
  struct Case {
    std::int32_t baud;
    int flow;
    speed_t speed;
    tcflag_t hardwareFlow, softwareFlow;
  };
  const Case cases[] = {
      {57600, 3, B57600, CRTSCTS, IXON | IXOFF},
      {14400, 2, B19200, CRTSCTS, 0},
      {300, 1, B300, 0, IXON | IXOFF},
      {115200, 0, B115200, 0, 0},
  };
  const termios found = pty.SlaveSettings();
  // Each link is destroyed at the end of its round, which restores the line, so every case starts
  // from found.
  for (const Case& c : cases) {
    SerialLink link(pty.slaveName());
    link.OpenPort(1, 4, 8, 0, c.baud, c.flow);
    const termios s = pty.SlaveSettings();
    EXPECT_EQ(cfgetospeed(&s), c.speed) << c.baud;
    EXPECT_EQ(cfgetispeed(&s), c.speed) << c.baud;
    EXPECT_EQ(s.c_cflag & CRTSCTS, c.hardwareFlow) << c.baud;
    EXPECT_EQ(s.c_iflag & (IXON | IXOFF), c.softwareFlow) << c.baud;
    // Everything else is the raw 8N1 line of what was found.
    EXPECT_TRUE(SameSettings(s, SerialSettings(found, 8, 0, c.speed, c.flow))) << c.baud;
  }
}

TEST_F(SerialLinkOnPtyTest, BaudZeroLeavesSpeedAndFormatAsFound) {
  const termios found = SlowLineFound();

  SerialLink link(pty.slaveName());
  // 7 bits and even parity are asked for but must be ignored with baud 0. The second stop bit
  // shows it, since any speed would have cleared CSTOPB.
  link.OpenPort(1, 4, 7, 2, 0, 0);
  const termios s = pty.SlaveSettings();
  EXPECT_EQ(cfgetospeed(&s), B1200);
  EXPECT_EQ(cfgetispeed(&s), B1200);
  EXPECT_EQ(s.c_cflag & (CSIZE | PARENB | PARODD | CSTOPB),
            found.c_cflag & (CSIZE | PARENB | PARODD | CSTOPB));
  EXPECT_EQ(s.c_lflag & ICANON, 0u);  // still raw
}

TEST_F(SerialLinkOnPtyTest, ClosePortPutsBackExactlyWhatItFound) {
  const termios found = pty.SlaveSettings();
  {
    SerialLink link(pty.slaveName());
    link.OpenPort(1, 4, 8, 0, 38400, 3);
    EXPECT_FALSE(SameSettings(pty.SlaveSettings(), found));
    link.ClosePort();
    EXPECT_TRUE(SameSettings(pty.SlaveSettings(), found));
    EXPECT_EQ(link.InputFd(), -1);
  }
  {
    SerialLink link(pty.slaveName());
    // No ClosePort here: the destructor has to restore the line.
    link.OpenPort(2, 3, 8, 0, 2400, 1);
  }
  EXPECT_TRUE(SameSettings(pty.SlaveSettings(), found)) << "after destruction";
}

TEST_F(SerialLinkOnPtyTest, ClosePortAfterACarrierLossPutsBackWhatWasFound) {
  const termios found = SlowLineFound();

  SerialLink link(pty.slaveName());
  link.OpenPort(1, 4, 8, 0, 38400, 2);
  if (!HangUpTerminal(pty.slaveName())) GTEST_SKIP() << "hanging up a terminal is not allowed";
  termios refused{};
  // The old descriptor must refuse tcgetattr, or ClosePort could restore through it and the test
  // would prove nothing about a fresh one.
  ASSERT_NE(tcgetattr(link.InputFd(), &refused), 0) << "the line did not hang up";
  EXPECT_NO_THROW(link.ClosePort());
  EXPECT_TRUE(SameSettings(SettingsOf(pty.slaveName()), found));
}

TEST_F(SerialLinkOnPtyTest, ALineWhoseModemLinesCannotBeReadIsTakenAsConnected) {
  termios watched = pty.SlaveSettings();
  // With the carrier watched, only the unreadable modem lines keep CarrierAbsent from being true
  // and OpenPort from throwing.
  watched.c_cflag &= ~static_cast<tcflag_t>(CLOCAL);
  pty.SetSlave(watched);
  int lines = 0;
  ASSERT_NE(ioctl(pty.slave(), TIOCMGET, &lines), 0) << "this terminal has modem lines";

  SerialLink link(pty.slaveName());
  EXPECT_NO_THROW(link.OpenPort(1, 4, 8, 0, 38400, 0));
  EXPECT_EQ(pty.SlaveSettings().c_cflag & CLOCAL, 0u);
  link.SendString("still here");
  link.FlushOutput();
  EXPECT_EQ(pty.ReadMaster(10), "still here");
  EXPECT_FALSE(link.DataWaiting());
}

TEST_F(SerialLinkOnPtyTest, SendsBytesExactlyAsGiven) {
  SerialLink link(pty.slaveName());
  link.OpenPort(1, 4, 8, 0, 38400, 0);
  // Output processing could turn LF into CR LF; 0x11 and 0x13 are XON and XOFF, which must go out
  // here as plain data.
  const std::string bytes = "line\nnext\r\n\xCD\xFE\x1b[2J\x11\x13";
  link.SendString(bytes);
  link.FlushOutput();
  EXPECT_EQ(pty.ReadMaster(bytes.size()), bytes);
}

TEST_F(SerialLinkOnPtyTest, WritesAFullQueueWithoutAFlush) {
  SerialLink link(pty.slaveName());
  link.OpenPort(1, 4, 8, 0, 38400, 0);
  // Reaching kOutputLimit has to write by itself, as no FlushOutput follows.
  const std::string bytes(kOutputLimit, 'x');
  link.SendString(bytes);
  EXPECT_EQ(pty.ReadMaster(bytes.size()), bytes);
}

TEST_F(SerialLinkOnPtyTest, ReadsWhatTheCallerSends) {
  SerialLink link(pty.slaveName());
  link.OpenPort(1, 4, 8, 0, 38400, 0);
  EXPECT_FALSE(link.DataWaiting());
  // On a cooked line the CR could arrive as LF, 0x03 could raise an interrupt and ISTRIP would cut
  // E9 to 69.
  WriteOrThrow(pty.master(), "a\r\x03\xE9");
  std::string received;
  while (received.size() < 4 && WaitForData(link)) {
    received += static_cast<char>(link.ReadChar());
  }
  EXPECT_EQ(received, "a\r\x03\xE9");  // no CR translation, no signal, all 8 bits
  EXPECT_FALSE(link.DataWaiting());
}

TEST_F(SerialLinkOnPtyTest, FlushInputDropsWhatArrived) {
  SerialLink link(pty.slaveName());
  link.OpenPort(1, 4, 8, 0, 38400, 0);
  WriteOrThrow(pty.master(), "typed ahead");
  ASSERT_TRUE(WaitForData(link));
  link.FlushInput();
  EXPECT_FALSE(link.DataWaiting());
  // A byte sent after the flush still arrives, and first, so nothing typed earlier was left in
  // front of it.
  WriteOrThrow(pty.master(), "K");
  ASSERT_TRUE(WaitForData(link));
  EXPECT_EQ(link.ReadChar(), 'K');
}

TEST_F(SerialLinkOnPtyTest, ClosingTheFarEndIsAHangUp) {
  SerialLink link(pty.slaveName());
  link.OpenPort(1, 4, 8, 0, 38400, 3);
  pty.CloseMaster();
  EXPECT_THROW(link.DataWaiting(), HangUp);
  EXPECT_THROW(link.DataWaiting(), HangUp) << "stays gone";
  link.SendString("nobody hears this");
  // The loss has already been reported, so the flush stays quiet; in the next test the flush is
  // the first to find out and throws.
  EXPECT_NO_THROW(link.FlushOutput());
  EXPECT_NO_THROW(link.ClosePort());
}

TEST_F(SerialLinkOnPtyTest, WritingToAClosedFarEndIsAHangUp) {
  SerialLink link(pty.slaveName());
  link.OpenPort(1, 4, 8, 0, 38400, 0);
  pty.CloseMaster();
  link.SendString("lost");
  EXPECT_THROW(link.FlushOutput(), HangUp);
  EXPECT_THROW(link.DataWaiting(), HangUp);
}

TEST_F(SerialLinkOnPtyTest, ClosePortGivesUpOnALineNobodyReads) {
  const termios found = pty.SlaveSettings();
  SerialLink link(pty.slaveName());
  link.OpenPort(1, 4, 8, 0, 38400, 0);
  // Fill the pseudo-terminal through a second descriptor so that nothing
  // more fits.
  const int filler = open(pty.slaveName().c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(filler, 0);
  const std::string block(4096, 'f');
  // The descriptor is non-blocking, so write fails once the terminal is full and the loop ends; a
  // blocking one would hang here.
  while (write(filler, block.data(), block.size()) > 0) {
  }
  close(filler);
  link.SendString("does not fit");
  // The text cannot get out, so ClosePort has to give up on it, its drain wait ending after
  // kStallMs without progress, and still restore the line.
  link.ClosePort();
  EXPECT_TRUE(SameSettings(pty.SlaveSettings(), found));
}

}  // namespace
}  // namespace wallnote
