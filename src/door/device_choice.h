#pragma once

#include <optional>
#include <string>

#include "visit/caller.h"

namespace wallnote {

// Where the caller's line and the local console are, decided once at start-up.
struct DeviceChoice {
  // kHandle: the descriptor handleFd, which the BBS left open for the door.
  enum class LinkKind { kLocal, kSerial, kStdio, kRlogin, kHandle };
  // kStderr shows only the usage text and early failures; kNone is no local
  // screen at all.
  enum class ConsoleKind { kStdio, kDevice, kStderr, kNone };

  LinkKind link = LinkKind::kLocal;
  std::string serialPath;
  int handleFd = -1;
  // The handle is a serial line: its flow control stays as found.
  bool serialHandle = false;
  // The caller source handed over a descriptor the door cannot use: the
  // visit ends in the fatal drop-file error, shown on the local screen only.
  bool unusableHandle = false;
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

// What start-up finds on the descriptors of a handle hand-over.
struct HandOverFacts {
  bool stdinIsTerminalOrSocket = false;
  bool handleIsConnectedStreamSocket = false;
  bool handleIsTerminal = false;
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
// speaks no telnet. A handle hand-over keeps standard I/O as the line when
// standard input is a terminal or a socket (BBSes leak descriptors into
// doors, so an open handle is no sign that it is meant); only when it is
// neither, or WALLNOTE_LINK=handle, is the handle the line, and then only a
// connected stream socket for a socket hand-over, a terminal for a serial
// one (anything else is unusableHandle). WALLNOTE_LINK=<device> names the
// serial device in place of either.
DeviceChoice ChooseDevices(const Caller& caller, const DeviceSettings& settings,
                           const HandOverFacts& facts = {});

// The graphics mode WALLNOTE_GRAPHICS puts in place of drop-file line 10:
// its number when the value starts with one (blanks first are skipped), else
// nothing.
std::optional<double> GraphicsSetting(const DeviceSettings& settings);

// The devices before the port is known: no line, and the console that shows
// the usage text and early failures (standard error when the caller owns
// standard I/O). It never reads the keyboard.
DeviceChoice ChooseEarlyDevices(const DeviceSettings& settings);

}  // namespace wallnote
