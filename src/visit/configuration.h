#pragma once

#include <string>

namespace wallnote {

// The four lines of wallnote.cfg (the first is not used).
struct Configuration {
  std::string newMessageFile;
  double sysopLevel = 0;
  int maxLines = 0;  // never negative
};

}  // namespace wallnote
