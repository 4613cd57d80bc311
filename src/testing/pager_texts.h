#pragma once

// What the pager sends around a page break, and a text of numbered lines to
// page through.

#include <string>

namespace wallnote {

inline const std::string kMorePrompt = "--MORE-- [C]ontinue, [N]onstop or [S]top? ";

// What takes the MORE prompt off the screen once a key is taken: a backspace,
// a blank and a backspace for each of its 42 characters.
inline std::string MoreEraser() {
  std::string erase;
  for (int i = 0; i < 42; ++i) erase += "\b \b";
  return erase;
}

// The lines "line from" to "line to", each ending in CR LF.
inline std::string NumberedLines(int from, int to) {
  std::string text;
  for (int i = from; i <= to; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

}  // namespace wallnote
