#include "door/device_choice.h"

namespace wallnote {
namespace {

bool IsStdio(const DeviceSettings& settings) { return settings.link && *settings.link == "stdio"; }

bool HasConsoleDevice(const DeviceSettings& settings) {
  return settings.console && !settings.console->empty();
}

}  // namespace

DeviceChoice ChooseDevices(int port, const DeviceSettings& settings) {
  DeviceChoice choice;
  if (HasConsoleDevice(settings)) {
    choice.console = DeviceChoice::ConsoleKind::kDevice;
    choice.consolePath = *settings.console;
  }
  // A negative port names no device; it is as local as port 0.
  if (port <= 0) return choice;
  if (IsStdio(settings)) {
    choice.link = DeviceChoice::LinkKind::kStdio;
    // The caller owns standard I/O; what only the local screen would show goes
    // to standard error.
    if (!HasConsoleDevice(settings)) choice.console = DeviceChoice::ConsoleKind::kStderr;
    return choice;
  }
  choice.link = DeviceChoice::LinkKind::kSerial;
  choice.serialPath = settings.link && !settings.link->empty()
                          ? *settings.link
                          : "/dev/ttyS" + std::to_string(port - 1);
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

}  // namespace wallnote
