#pragma once

#include <string>
#include <string_view>

namespace wallnote {

class Terminal;
class Link;
class Clock;
class Random;

// The port a display-mode command line names: the first of the digits 0 to 8
// found in it, looked for in that order; 0 when none occurs.
int DisplayPort(std::string_view commandLine);

// Shows one message chosen at random (seeded from the time of day) through the
// pipe-colour renderer, with nothing before it, then closes the line.
void RunDisplayMode(Terminal& terminal, Link& link, Clock& clock, Random& random,
                    const std::string& commandLine);

}  // namespace wallnote
