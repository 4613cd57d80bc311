#pragma once

#include <optional>
#include <string>

#include "visit/caller.h"

namespace wallnote {

// Where the caller's line and the local console are, decided once at start-up.
struct DeviceChoice {
  enum class LinkKind { kLocal, kSerial, kStdio, kRlogin };
  // kStderr shows only the usage text and early failures; kNone is no local
  // screen at all.
  enum class ConsoleKind { kStdio, kDevice, kStderr, kNone };

  LinkKind link = LinkKind::kLocal;
  std::string serialPath;
  ConsoleKind console = ConsoleKind::kStdio;
  std::string consolePath;
  // Telnet on the caller's line: on, off, or nothing to let the line decide
  // (a socket on standard input speaks telnet).
  std::optional<bool> telnet;
  // The caller's terminal speaks UTF-8.
  bool utf8 = false;
  // The caller's charset is found at the start of each visit (UTF-8 or code
  // page 437); utf8 is then false until it is found.
  bool detectCharset = false;
  // The caller's terminal type, for a line that cannot ask for it (RLogin).
  std::string terminalType;

  bool operator==(const DeviceChoice&) const = default;
};

// The environment settings, as found: WALLNOTE_LINK, WALLNOTE_CONSOLE,
// WALLNOTE_TELNET, WALLNOTE_CHARSET and WALLNOTE_GRAPHICS.
struct DeviceSettings {
  std::optional<std::string> link;
  std::optional<std::string> console;
  std::optional<std::string> telnet;
  std::optional<std::string> charset;
  std::optional<std::string> graphics;
};

// The devices for a port: 0 is local with the console on standard I/O; any
// other port is /dev/ttyS<port-1>, the device WALLNOTE_LINK names, or standard
// I/O for WALLNOTE_LINK=stdio (then the console is WALLNOTE_CONSOLE or none).
// WALLNOTE_TELNET counts only as 0 or 1 and WALLNOTE_CHARSET only as utf-8,
// cp437 or auto in any letter case; any other value is as if unset.
DeviceChoice ChooseDevices(int port, const DeviceSettings& settings);

// The devices for a caller's visit: those of its port, or for a caller on
// standard input and output those of WALLNOTE_LINK=stdio, whatever the
// setting says; an RLogin caller's line is the RLogin link there, which
// speaks no telnet.
DeviceChoice ChooseDevices(const Caller& caller, const DeviceSettings& settings);

// The graphics mode WALLNOTE_GRAPHICS puts in place of drop-file line 10:
// its number when the value starts with one (blanks first are skipped), else
// nothing.
std::optional<double> GraphicsSetting(const DeviceSettings& settings);

// The devices before the port is known: no line, and the console that shows
// the usage text and early failures (standard error when the caller owns
// standard I/O). It never reads the keyboard.
DeviceChoice ChooseEarlyDevices(const DeviceSettings& settings);

}  // namespace wallnote
