#include "door/device_choice.h"

#include "platform/number_text.h"

namespace wallnote {
namespace {

bool IsStdio(const DeviceSettings& settings) { return settings.link && *settings.link == "stdio"; }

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
  choice.serialPath = settings.link && !settings.link->empty()
                          ? *settings.link
                          : "/dev/ttyS" + std::to_string(port - 1);
  return choice;
}

DeviceChoice ChooseDevices(const Caller& caller, const DeviceSettings& settings) {
  if (caller.handOver == LineHandOver::kPort) return ChooseDevices(caller.comPort, settings);
  // The caller is on standard I/O whatever WALLNOTE_LINK says; any port but
  // 0 chooses that line.
  DeviceSettings onStdio = settings;
  onStdio.link = "stdio";
  DeviceChoice choice = ChooseDevices(1, onStdio);
  if (caller.handOver == LineHandOver::kRlogin) {
    choice.link = DeviceChoice::LinkKind::kRlogin;
    choice.telnet.reset();
    choice.terminalType = caller.terminalType;
  }
  return choice;
}

DeviceChoice ChooseEarlyDevices(const DeviceSettings& settings) {
  DeviceChoice choice;
  if (HasConsoleDevice(settings)) {
    choice.console = DeviceChoice::ConsoleKind::kDevice;
    choice.consolePath = *settings.console;
  } else if (IsStdio(settings)) {
    choice.console = DeviceChoice::ConsoleKind::kStderr;
  }
  return choice;
}

std::optional<double> GraphicsSetting(const DeviceSettings& settings) {
  if (!settings.graphics) return std::nullopt;
  if (!StartsWithNumber(*settings.graphics)) return std::nullopt;
  return ReadNumber(*settings.graphics);
}

}  // namespace wallnote
