#include "testing/door_fixture.h"

namespace wallnote {

std::string Ansi(int fg, int bg) {
  static constexpr int kIndex[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  std::string s = "\x1b[";
  if (fg < 8) {
    s += "0;";
  } else {
    s += "1m\x1b[";
  }
  s += std::to_string(30 + kIndex[fg % 8]) + ";" + std::to_string(40 + kIndex[bg]) + "m";
  return s;
}

}  // namespace wallnote
