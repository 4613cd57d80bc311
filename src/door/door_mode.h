#pragma once

#include "visit/caller.h"

namespace wallnote {

class Terminal;
class Link;
class Clock;
class Random;

// Door mode from the moment the drop file has been read: opens the caller's
// line, reads wallnote.cfg, runs the visit and leaves the door. A missing
// configuration goes straight to the farewell.
void RunDoorMode(Terminal& terminal, Link& link, Clock& clock, Random& random, Caller caller);

}  // namespace wallnote
