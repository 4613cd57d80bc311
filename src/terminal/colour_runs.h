#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wallnote {

// A piece of a shown line in the colours it shows in (0-15 on 0-7).
struct ColourRun {
  int fg = 0;
  int bg = 0;
  std::string text;
};

// The colours in force on a screen, carried from line to line as the read
// command leaves them: light magenta on black before the first code.
struct ColoursInForce {
  int fg = 13;
  int bg = 0;
};

// One stored message line as the screen shows it: runs of text with their
// colours, neighbours of the same colours joined. colours holds the colours in
// force before the line and is left holding those after it.
std::vector<ColourRun> ColourRuns(std::string_view line, ColoursInForce& colours);

}  // namespace wallnote
