#pragma once

#include <optional>
#include <string>

namespace wallnote {

// Where the caller's line and the local console are, decided once at start-up.
struct DeviceChoice {
  enum class LinkKind { kLocal, kSerial, kStdio };
  enum class ConsoleKind { kStdio, kDevice, kStderr };

  LinkKind link = LinkKind::kLocal;
  std::string serialPath;
  ConsoleKind console = ConsoleKind::kStdio;
  std::string consolePath;

  bool operator==(const DeviceChoice&) const = default;
};

// The two environment settings: WALLNOTE_LINK and WALLNOTE_CONSOLE.
struct DeviceSettings {
  std::optional<std::string> link;
  std::optional<std::string> console;
};

// The devices for a port: 0 is local with the console on standard I/O; any
// other port is /dev/ttyS<port-1>, the device WALLNOTE_LINK names, or standard
// I/O for WALLNOTE_LINK=stdio (then the console is WALLNOTE_CONSOLE or none).
DeviceChoice ChooseDevices(int port, const DeviceSettings& settings);

// The devices before the port is known: no line, and the console that shows
// the usage text and early failures (standard error when the caller owns
// standard I/O). It never reads the keyboard.
DeviceChoice ChooseEarlyDevices(const DeviceSettings& settings);

}  // namespace wallnote
