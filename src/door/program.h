#pragma once

#include <optional>
#include <string>
#include <vector>

#include "door/device_choice.h"
#include "visit/caller.h"
#include "visit/direct_caller.h"

namespace wallnote {

// Exit statuses the BBS sees.
inline constexpr int kExitNormal = 0;
inline constexpr int kExitUsage = 1;
inline constexpr int kExitFatal = 2;
inline constexpr int kExitHangUp = 3;
inline constexpr int kExitLimit = 4;  // the inactivity limit or the caller's time

// What the environment says beyond the devices.
struct ProgramSettings {
  std::optional<std::string> page;  // WALLNOTE_HTML: the board's web page
  // The locale, which says whether the sysop's terminal takes UTF-8.
  std::optional<std::string> lcAll;
  std::optional<std::string> lcCtype;
  std::optional<std::string> lang;
  // WALLNOTE_BBS_NAME: the BBS's name in the farewell and the template, in
  // place of what the caller source gives (a drop file's, an RLogin caller's
  // wallnote.bbs section's).
  std::optional<std::string> bbsName;
  // WALLNOTE_CONNECT_SECRET and WALLNOTE_CONNECT_TAG: what --connect sends
  // the door server as the client user name and before the caller's name.
  std::optional<std::string> connectSecret;
  std::optional<std::string> connectTag;
  // Who a caller of wallnote --direct is.
  DirectSettings direct;
};

// Runs the whole program for its arguments (a sysop's shell command when the
// first begins with "--", otherwise the command line they make, joined by
// blanks) on the real devices the port and the settings choose, and returns
// the exit status. Every way out restores the console and the caller's line.
int RunProgram(const std::vector<std::string>& arguments, const DeviceSettings& settings,
               const ProgramSettings& other);

// Runs one caller's visit from whichever caller source filled the record (a
// drop file, or the door's own way in for a caller without one): the devices
// its hand-over and the settings choose, WALLNOTE_GRAPHICS in place of its
// graphics mode, and the exit status of its end.
int RunVisit(Caller caller, const DeviceSettings& settings, const ProgramSettings& other);

}  // namespace wallnote
