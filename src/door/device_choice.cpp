/*
 * Works out the caller's line and the local console as plain data; no device is opened here. The
 * form that takes a port settles telnet, charset and console first and then the line. The form
 * that takes a caller brings its hand-over down to that one, adjusting the settings going in or
 * the choice coming out; a handle that fails its check gets the early devices instead.
 */
#include "door/device_choice.h"

#include "platform/number_text.h"

namespace wallnote {
namespace {

bool IsStdio(const DeviceSettings& settings) { return settings.link && *settings.link == "stdio"; }

bool IsHandle(const DeviceSettings& settings) {
  return settings.link && *settings.link == "handle";
}

// The devices of a caller on stdio, or on a descriptor of its own: the
// caller owns them, and the local screen is only WALLNOTE_CONSOLE's.
DeviceChoice OffTheLocalScreen(const DeviceSettings& settings, DeviceChoice::LinkKind link) {
  // Port 1 stands for any port above 0: a port of 0 or less would return as local before the link
  // setting is looked at. The real kind of link goes in afterwards, because the call itself sets
  // kStdio.
  DeviceSettings onStdio = settings;
  onStdio.link = "stdio";
  DeviceChoice choice = ChooseDevices(1, onStdio);
  choice.link = link;
  return choice;
}

bool HasConsoleDevice(const DeviceSettings& settings) {
  return settings.console && !settings.console->empty();
}

std::optional<bool> TelnetSetting(const DeviceSettings& settings) {
  if (settings.telnet == "1") return true;
  if (settings.telnet == "0") return false;
  return std::nullopt;
}

bool CharsetSettingIs(const DeviceSettings& settings, std::string_view name) {
  return settings.charset && UpperCase(*settings.charset) == name;
}

}  // namespace

DeviceChoice ChooseDevices(int port, const DeviceSettings& settings) {
  DeviceChoice choice;
  choice.telnet = TelnetSetting(settings);
  choice.utf8 = CharsetSettingIs(settings, "UTF-8");
  choice.detectCharset = CharsetSettingIs(settings, "AUTO");
  if (HasConsoleDevice(settings)) {
    choice.console = DeviceChoice::ConsoleKind::kDevice;
    choice.consolePath = *settings.console;
  }
  // A negative port names no device; it is as local as port 0.
  if (port <= 0) {
    // Filled in above, but a local visit has no caller's line for them to describe.
    choice.telnet.reset();
    choice.utf8 = false;
    choice.detectCharset = false;
    return choice;
  }
  if (IsStdio(settings)) {
    choice.link = DeviceChoice::LinkKind::kStdio;
    // The caller owns standard I/O, and standard error is no screen: a BBS
    // may log it line by line.
    if (!HasConsoleDevice(settings)) choice.console = DeviceChoice::ConsoleKind::kNone;
    return choice;
  }
  choice.link = DeviceChoice::LinkKind::kSerial;
  // Port 4 with no device named is /dev/ttyS3; an empty setting counts as unset.
  choice.serialPath = settings.link && !settings.link->empty()
                          ? *settings.link
                          : "/dev/ttyS" + std::to_string(port - 1);
  return choice;
}

DeviceChoice ChooseDevices(const Caller& caller, const DeviceSettings& settings,
                           const HandOverFacts& facts) {
  using LinkKind = DeviceChoice::LinkKind;
  switch (caller.handOver) {
    case LineHandOver::kPort:
      return ChooseDevices(caller.comPort, settings);
    case LineHandOver::kStandardIo:
      // Whatever WALLNOTE_LINK says.
      return OffTheLocalScreen(settings, LinkKind::kStdio);
    case LineHandOver::kRlogin: {
      DeviceChoice choice = OffTheLocalScreen(settings, LinkKind::kRlogin);
      // OffTheLocalScreen has already taken over WALLNOTE_TELNET, so a 1 there has to be cleared
      // after the call.
      choice.telnet.reset();
      choice.terminalType = caller.terminalType;
      return choice;
    }
    case LineHandOver::kSerialHandle:
    case LineHandOver::kSocketHandle:
      break;
  }
  const bool named = settings.link && !settings.link->empty();
  // The path comes from the setting, so the 1 only gets past the local case.
  if (named && !IsStdio(settings) && !IsHandle(settings)) return ChooseDevices(1, settings);
  // With stdio set but standard input neither a terminal nor a socket, control goes on to the
  // handle below.
  if (!IsHandle(settings) && facts.stdinIsTerminalOrSocket) {
    return OffTheLocalScreen(settings, LinkKind::kStdio);
  }
  const bool serial = caller.handOver == LineHandOver::kSerialHandle;
  if (serial ? !facts.handleIsTerminal : !facts.handleIsConnectedStreamSocket) {
    // The link stays kLocal here, and handleFd keeps its -1.
    DeviceChoice refused = ChooseEarlyDevices(settings);
    refused.unusableHandle = true;
    return refused;
  }
  DeviceChoice choice = OffTheLocalScreen(settings, LinkKind::kHandle);
  choice.handleFd = caller.handle;
  choice.serialHandle = serial;
  return choice;
}

DeviceChoice ChooseEarlyDevices(const DeviceSettings& settings) {
  DeviceChoice choice;
  if (HasConsoleDevice(settings)) {
    choice.console = DeviceChoice::ConsoleKind::kDevice;
    choice.consolePath = *settings.console;
  } else if (IsStdio(settings) || IsHandle(settings)) {
    choice.console = DeviceChoice::ConsoleKind::kStderr;
  }
  return choice;
}

std::optional<double> GraphicsSetting(const DeviceSettings& settings) {
  if (!settings.graphics) return std::nullopt;
  // Tells a real 0 from text with no number: "0" gives mode 0, "ansi" gives nothing.
  if (!StartsWithNumber(*settings.graphics)) return std::nullopt;
  return ReadNumber(*settings.graphics);
}

}  // namespace wallnote
