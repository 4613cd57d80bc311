#pragma once

#include <string>

namespace wallnote {

// Versions of a message kept per slot in history/ when wallnote.cfg says
// nothing else.
inline constexpr int kDefaultVersionsKept = 50;

// The lines of wallnote.cfg (the first is not used; the four first are
// needed, the later ones optional).
struct Configuration {
  std::string newMessageFile;
  double sysopLevel = 0;
  int maxLines = 0;                         // never negative
  int versionsKept = kDefaultVersionsKept;  // line 6; 0 keeps none
};

}  // namespace wallnote
