#pragma once

#include <string>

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
};

}  // namespace wallnote
