#pragma once

#include <string_view>

namespace wallnote {

class Terminal;

// Shows one stored message line: a "|" and the two characters after it, read
// as a number, set the foreground (0-15) or the background (16-23) instead of
// being shown; everything else is sent as text; the line ends with CR LF. No
// colour is set or reset at the start or end of the line.
void RenderLine(Terminal& terminal, std::string_view line);

}  // namespace wallnote
