#pragma once

#include <string>
#include <vector>

namespace wallnote {

// The inactivity limit when wallnote.cfg does not give a usable one.
inline constexpr int kDefaultInactivityMinutes = 10;

// Versions of a message kept per slot in history/ when wallnote.cfg says
// nothing else.
inline constexpr int kDefaultVersionsKept = 50;

// The lines of wallnote.cfg (the first is not used; the four first are
// needed, the later ones optional).
struct Configuration {
  std::string newMessageFile;
  double sysopLevel = 0;
  int maxLines = 0;  // never negative
  // Line 5: the minutes one wait for a key may last before the door gives
  // up; 0 for no limit. Never negative.
  int inactivityMinutes = kDefaultInactivityMinutes;
  int versionsKept = kDefaultVersionsKept;  // line 6; 0 keeps none
  // Line 7: the minutes one caller must wait between two saves, counted
  // across every node and slot; 0 for no limit.
  int saveIntervalMinutes = 0;
};

// The configuration from the lines of wallnote.cfg, each line by its own
// rule; a line that is not there keeps its field's default. Line 4, the line
// count, is whole and acts as 0 when negative; lines 5 (the inactivity limit
// in minutes, 0 for none) and 6 (the versions kept per slot, 0 for none) keep
// their defaults when empty, negative or not a number, and so does line 7
// (the minutes between one caller's saves, 0 for none).
Configuration ParseConfiguration(const std::vector<std::string>& lines);

// Reads wallnote.cfg for a visit; fewer than four lines, a file that cannot
// be read, or a limit on saves (line 7) on a board that keeps no history
// (line 6 is 0), is fatal.
Configuration ReadConfiguration();

// Reads wallnote.cfg for the sysop's shell commands: a missing file, or one
// shorter than six lines, gives the missing lines' defaults. A file that
// cannot be read throws FatalError.
Configuration ReadConfigurationOrDefaults();

}  // namespace wallnote
