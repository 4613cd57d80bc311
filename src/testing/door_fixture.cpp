/*
 * Builds the colour sequence tests expect; foregrounds from 8 up get bold as a separate sequence
 * first.
 */
#include "testing/door_fixture.h"

#include "terminal/ansi_colour.h"

namespace wallnote {

std::string Ansi(int fg, int bg) {
  std::string s = "\x1b[";
  if (fg < 8) {
    s += "0;";
  } else {
    s += "1m\x1b[";
  }
  // Only fg is reduced modulo 8, so bg must be a valid index.
  s += std::to_string(30 + kAnsiColourIndex[fg % 8]) + ";" +
       std::to_string(40 + kAnsiColourIndex[bg]) + "m";
  return s;
}

}  // namespace wallnote
