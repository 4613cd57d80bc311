#include "devices/terminal_mode.h"

#include <gtest/gtest.h>
#include <termios.h>

#include <string>

#include "testing/test_terminals.h"

namespace wallnote {
namespace {

// A terminal as a BBS hands it over: cooked, at 2400 bps with two stop bits
// and parity, which raw mode must keep.
termios Cooked(termios settings) {
  cfsetispeed(&settings, B2400);
  cfsetospeed(&settings, B2400);
  settings.c_cflag |= CSTOPB | PARENB;
  settings.c_iflag |= ICRNL | INLCR | IGNCR | ISTRIP | IXON | IXOFF | BRKINT | PARMRK | IMAXBEL;
  settings.c_lflag |= ECHO | ECHOE | ICANON | ISIG | IEXTEN;
  settings.c_oflag |= OPOST | ONLCR;
  settings.c_cc[VMIN] = 0;
  settings.c_cc[VTIME] = 5;
  return settings;
}

// A pseudo-terminal in the cooked settings, and those settings as the
// terminal keeps them.
struct CookedPty {
  CookedPty() {
    pty.SetSlave(Cooked(pty.SlaveSettings()));
    found = pty.SlaveSettings();
  }
  PtyPair pty;
  termios found{};
};

TEST(RawSettingsTest, TurnsOffWhatADoorCannotHaveAndKeepsTheRest) {
  struct Case {
    const char* name;
    tcflag_t termios::*flags;
    tcflag_t turnedOff;
  };
  const Case cases[] = {
      {"local", &termios::c_lflag, ECHO | ICANON | ISIG | IEXTEN},
      {"input", &termios::c_iflag, ICRNL | INLCR | IGNCR | ISTRIP | IXON | BRKINT | PARMRK},
      {"output", &termios::c_oflag, OPOST},
      {"control: speed, parity and size untouched", &termios::c_cflag, 0},
  };
  const termios found = Cooked(termios{});
  const termios raw = RawSettings(found);
  for (const Case& c : cases) {
    EXPECT_EQ(raw.*c.flags & c.turnedOff, 0u) << c.name;
    EXPECT_EQ(raw.*c.flags & ~c.turnedOff, found.*c.flags & ~c.turnedOff) << c.name;
  }
  EXPECT_EQ(cfgetispeed(&raw), B2400);
  EXPECT_EQ(cfgetospeed(&raw), B2400);
  EXPECT_EQ(raw.c_cc[VMIN], 1) << "a read returns as soon as one byte is there";
  EXPECT_EQ(raw.c_cc[VTIME], 0);
}

TEST(SavedTerminalTest, RestorePutsBackExactlyWhatSaveFoundAndOnlyOnce) {
  CookedPty t;
  {
    SavedTerminal saved;
    ASSERT_TRUE(saved.Save(t.pty.slave()));
    EXPECT_TRUE(SameSettings(saved.found(), t.found));
    EXPECT_TRUE(saved.Apply(RawSettings(t.found)));
    EXPECT_FALSE(SameSettings(t.pty.SlaveSettings(), t.found));
    saved.Restore();
    EXPECT_TRUE(SameSettings(t.pty.SlaveSettings(), t.found));
    EXPECT_FALSE(saved.Apply(RawSettings(t.found))) << "the terminal is forgotten";
    // Whatever comes after the restore stays: the destructor puts nothing
    // back a second time.
    t.pty.SetSlave(RawSettings(t.found));
  }
  EXPECT_TRUE(SameSettings(t.pty.SlaveSettings(), RawSettings(t.found)));
}

TEST(SavedTerminalTest, DestructionPutsBackWhatWasFound) {
  CookedPty t;
  {
    SavedTerminal saved;
    ASSERT_TRUE(saved.Save(t.pty.slave()));
    ASSERT_TRUE(saved.Apply(RawSettings(t.found)));
  }
  EXPECT_TRUE(SameSettings(t.pty.SlaveSettings(), t.found));
}

TEST(SavedTerminalTest, SavingAnotherTerminalPutsTheFirstBack) {
  CookedPty first;
  CookedPty second;
  SavedTerminal saved;
  ASSERT_TRUE(saved.Save(first.pty.slave()));
  ASSERT_TRUE(saved.Apply(RawSettings(first.found)));
  ASSERT_TRUE(saved.Save(second.pty.slave()));
  EXPECT_TRUE(SameSettings(first.pty.SlaveSettings(), first.found));
  EXPECT_TRUE(saved.Apply(RawSettings(second.found)));
  EXPECT_TRUE(SameSettings(second.pty.SlaveSettings(), RawSettings(second.found)));
}

TEST(SavedTerminalTest, ADescriptorThatIsNoTerminalIsNotSaved) {
  Pipe pipe;
  SavedTerminal saved;
  EXPECT_FALSE(saved.Save(pipe.readEnd()));
  EXPECT_FALSE(saved.Apply(RawSettings(termios{})));
  EXPECT_NO_THROW(saved.Restore());
}

// A lost carrier: every descriptor open on the terminal refuses settings,
// so they go back through the device opened again, by the name given or by
// the name the terminal had when it was saved.
TEST(SavedTerminalTest, AfterAHangUpPutsBackWhatWasFoundThroughTheDeviceByName) {
  for (const bool named : {true, false}) {
    CookedPty t;
    SavedTerminal saved;
    ASSERT_TRUE(saved.Save(t.pty.slave(), named ? t.pty.slaveName() : std::string()));
    ASSERT_TRUE(saved.Apply(RawSettings(t.found)));
    if (!HangUpTerminal(t.pty.slaveName())) GTEST_SKIP() << "hanging up a terminal is not allowed";
    termios refused{};
    ASSERT_NE(tcgetattr(t.pty.slave(), &refused), 0) << "the line did not hang up";
    saved.Restore();
    EXPECT_TRUE(SameSettings(SettingsOf(t.pty.slaveName()), t.found)) << named;
  }
}

}  // namespace
}  // namespace wallnote
