#pragma once

#include <string>

#include "door/device_choice.h"

namespace wallnote {

// Exit statuses the BBS sees.
inline constexpr int kExitNormal = 0;
inline constexpr int kExitUsage = 1;
inline constexpr int kExitFatal = 2;
inline constexpr int kExitHangUp = 3;
inline constexpr int kExitLimit = 4;  // the inactivity limit or the caller's time

// Runs the whole program for one command line on the real devices the port
// and the settings choose, and returns the exit status. Every way out restores
// the console and the caller's line.
int RunProgram(const std::string& commandLine, const DeviceSettings& settings);

}  // namespace wallnote
