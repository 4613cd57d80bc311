#include "door/device_choice.h"

#include <gtest/gtest.h>

namespace wallnote {
namespace {

using Link = DeviceChoice::LinkKind;
using Con = DeviceChoice::ConsoleKind;

DeviceSettings LinkAndConsole(std::optional<std::string> link,
                              std::optional<std::string> console = std::nullopt) {
  DeviceSettings settings;
  settings.link = std::move(link);
  settings.console = std::move(console);
  return settings;
}

DeviceChoice Choice(Link link, std::string serialPath, Con console, std::string consolePath) {
  DeviceChoice choice;
  choice.link = link;
  choice.serialPath = std::move(serialPath);
  choice.console = console;
  choice.consolePath = std::move(consolePath);
  return choice;
}

TEST(DeviceChoiceTest, PortAndSettingsChooseTheDevices) {
  struct Case {
    int port;
    DeviceSettings settings;
    DeviceChoice expected;
  };
  const Case cases[] = {
      {0, {}, Choice(Link::kLocal, "", Con::kStdio, "")},
      {0, LinkAndConsole("stdio"), Choice(Link::kLocal, "", Con::kStdio, "")},
      {0, LinkAndConsole(std::nullopt, "/dev/pts/9"),
       Choice(Link::kLocal, "", Con::kDevice, "/dev/pts/9")},
      {1, {}, Choice(Link::kSerial, "/dev/ttyS0", Con::kStdio, "")},
      {4, {}, Choice(Link::kSerial, "/dev/ttyS3", Con::kStdio, "")},
      {2, LinkAndConsole("/dev/ttyUSB0"), Choice(Link::kSerial, "/dev/ttyUSB0", Con::kStdio, "")},
      // Standard error is no local screen: a BBS may log it.
      {10, LinkAndConsole("stdio"), Choice(Link::kStdio, "", Con::kNone, "")},
      {1, LinkAndConsole("stdio", "/dev/pts/3"),
       Choice(Link::kStdio, "", Con::kDevice, "/dev/pts/3")},
      {-3, {}, Choice(Link::kLocal, "", Con::kStdio, "")},
  };
  for (const Case& c : cases) EXPECT_EQ(ChooseDevices(c.port, c.settings), c.expected) << c.port;
}

// A caller source that puts the caller on standard I/O (a caller with no drop
// file) gets that line whatever port it names and whatever WALLNOTE_LINK says;
// a caller on a port gets the port's devices.
TEST(DeviceChoiceTest, CallerOnStandardIoIsNeverLocal) {
  struct Case {
    LineHandOver handOver;
    int port;
    DeviceSettings settings;
    DeviceChoice expected;
  };
  const Case cases[] = {
      {LineHandOver::kStandardIo, 0, {}, Choice(Link::kStdio, "", Con::kNone, "")},
      {LineHandOver::kStandardIo, 1, LinkAndConsole("/dev/ttyUSB0"),
       Choice(Link::kStdio, "", Con::kNone, "")},
      {LineHandOver::kStandardIo, 0, LinkAndConsole(std::nullopt, "/dev/pts/3"),
       Choice(Link::kStdio, "", Con::kDevice, "/dev/pts/3")},
      {LineHandOver::kPort, 0, LinkAndConsole("stdio"), Choice(Link::kLocal, "", Con::kStdio, "")},
      {LineHandOver::kPort, 2, {}, Choice(Link::kSerial, "/dev/ttyS1", Con::kStdio, "")},
      // An RLogin caller's line never speaks telnet, whatever WALLNOTE_TELNET says.
      {LineHandOver::kRlogin, 1, {}, Choice(Link::kRlogin, "", Con::kNone, "")},
      {LineHandOver::kRlogin,
       1,
       {"/dev/ttyUSB0", std::nullopt, "1", std::nullopt, std::nullopt},
       Choice(Link::kRlogin, "", Con::kNone, "")},
  };
  for (const Case& c : cases) {
    Caller caller;
    caller.comPort = c.port;
    caller.handOver = c.handOver;
    EXPECT_EQ(ChooseDevices(caller, c.settings), c.expected) << c.port;
  }
}

// DOOR32.SYS's handle: standard I/O stays the line when it is a terminal or
// a socket (WALLNOTE_LINK unset or stdio, as the wrapper sets it); only then
// the handle, and only one of its own kind; WALLNOTE_LINK=handle goes
// straight to the handle, a device path names the serial line.
TEST(DeviceChoiceTest, AHandleIsTheLineOnlyWhenStandardInputIsNot) {
  struct Case {
    const char* what;
    LineHandOver handOver;
    std::optional<std::string> link;
    HandOverFacts facts;
    Link expected;
    bool unusable;
  };
  const HandOverFacts ttyStdin{true, false, false};
  const HandOverFacts socketHandle{false, true, false};
  const HandOverFacts ttyHandle{false, false, true};
  const HandOverFacts nothing{false, false, false};
  const HandOverFacts both{true, true, true};
  const Case cases[] = {
      {"stdin a terminal", LineHandOver::kSocketHandle, std::nullopt, both, Link::kStdio, false},
      {"stdin a socket, stdio set", LineHandOver::kSocketHandle, "stdio", both, Link::kStdio,
       false},
      {"stdin neither, a socket", LineHandOver::kSocketHandle, std::nullopt, socketHandle,
       Link::kHandle, false},
      {"stdin neither, stdio set", LineHandOver::kSocketHandle, "stdio", socketHandle,
       Link::kHandle, false},
      {"forced", LineHandOver::kSocketHandle, "handle", both, Link::kHandle, false},
      {"socket wanted, a terminal given", LineHandOver::kSocketHandle, "handle", ttyHandle,
       Link::kLocal, true},
      {"socket wanted, nothing open", LineHandOver::kSocketHandle, std::nullopt, nothing,
       Link::kLocal, true},
      {"serial, a terminal", LineHandOver::kSerialHandle, std::nullopt, ttyHandle, Link::kHandle,
       false},
      {"serial wanted, a socket given", LineHandOver::kSerialHandle, "handle", socketHandle,
       Link::kLocal, true},
      {"serial, stdin a terminal", LineHandOver::kSerialHandle, std::nullopt, ttyStdin,
       Link::kStdio, false},
      {"a device named", LineHandOver::kSocketHandle, "/dev/ttyUSB0", nothing, Link::kSerial,
       false},
  };
  for (const Case& c : cases) {
    Caller caller;
    caller.handOver = c.handOver;
    caller.handle = 7;
    DeviceSettings settings = LinkAndConsole(c.link);
    const DeviceChoice choice = ChooseDevices(caller, settings, c.facts);
    EXPECT_EQ(choice.link, c.expected) << c.what;
    EXPECT_EQ(choice.unusableHandle, c.unusable) << c.what;
    if (c.expected == Link::kHandle) {
      EXPECT_EQ(choice.handleFd, 7) << c.what;
      EXPECT_EQ(choice.serialHandle, c.handOver == LineHandOver::kSerialHandle) << c.what;
      // The caller owns the line; the local screen is WALLNOTE_CONSOLE's alone.
      EXPECT_EQ(choice.console, Con::kNone) << c.what;
    }
  }
  // Only these hand-overs look at the descriptors: a drop file's port or a
  // caller on standard I/O choose as always.
  Caller onPort;
  onPort.comPort = 1;
  EXPECT_EQ(ChooseDevices(onPort, LinkAndConsole("handle"), both).link, Link::kSerial);
}

TEST(DeviceChoiceTest, EarlyConsoleAvoidsTheCallersStdio) {
  EXPECT_EQ(ChooseEarlyDevices({}).console, Con::kStdio);
  EXPECT_EQ(ChooseEarlyDevices(LinkAndConsole("stdio")).console, Con::kStderr);
  EXPECT_EQ(ChooseEarlyDevices(LinkAndConsole("handle")).console, Con::kStderr);
  EXPECT_EQ(ChooseEarlyDevices(LinkAndConsole("stdio", "/dev/tty1")).console, Con::kDevice);
  EXPECT_EQ(ChooseEarlyDevices(LinkAndConsole("stdio", "/dev/tty1")).link, Link::kLocal);
}

TEST(DeviceChoiceTest, TelnetAndCharsetCountOnlyWithTheirListedValues) {
  struct Case {
    std::optional<std::string> telnet, charset;
    std::optional<bool> expectedTelnet;
    bool expectedUtf8;
    bool expectedDetect = false;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, std::nullopt, false},
      {"1", "utf-8", true, true},
      {"0", "UTF-8", false, true},
      {"", "Utf-8", std::nullopt, true},
      {"yes", "cp437", std::nullopt, false},
      {" 1", "utf8", std::nullopt, false},
      {"10", "", std::nullopt, false},
      {"1", "CP437", true, false},
      {std::nullopt, "auto", std::nullopt, false, true},
      {std::nullopt, "AUTO", std::nullopt, false, true},
      {std::nullopt, "automatic", std::nullopt, false, false},
  };
  for (const Case& c : cases) {
    DeviceSettings settings = LinkAndConsole("stdio");
    settings.telnet = c.telnet;
    settings.charset = c.charset;
    const DeviceChoice choice = ChooseDevices(1, settings);
    EXPECT_EQ(choice.telnet, c.expectedTelnet) << c.telnet.value_or("unset");
    EXPECT_EQ(choice.utf8, c.expectedUtf8) << c.charset.value_or("unset");
    EXPECT_EQ(choice.detectCharset, c.expectedDetect) << c.charset.value_or("unset");
    // A serial line speaks the same way when asked; a local visit has no
    // caller's charset to find.
    settings.link = "/dev/ttyUSB0";
    EXPECT_EQ(ChooseDevices(1, settings).utf8, c.expectedUtf8);
    EXPECT_EQ(ChooseDevices(1, settings).detectCharset, c.expectedDetect);
    EXPECT_FALSE(ChooseDevices(0, settings).detectCharset);
  }
}

TEST(DeviceChoiceTest, GraphicsSettingCountsWhenItStartsWithANumber) {
  struct Case {
    std::optional<std::string> value;
    std::optional<double> mode;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt},
      {"1", 1},
      {"0", 0},
      {" 1", 1},
      {"1x", 1},
      {"2.0", 2},
      {"-1", -1},
      {"", std::nullopt},
      {"ansi", std::nullopt},
      {"x1", std::nullopt},
      {"-", std::nullopt},
  };
  for (const Case& c : cases) {
    DeviceSettings settings;
    settings.graphics = c.value;
    EXPECT_EQ(GraphicsSetting(settings), c.mode) << c.value.value_or("unset");
  }
}

}  // namespace
}  // namespace wallnote
