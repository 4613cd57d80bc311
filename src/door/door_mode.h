#pragma once

#include <string>

#include "visit/caller.h"

namespace wallnote {

class Terminal;
class Link;
class Clock;
class Random;

// How a visit that reached the farewell ended.
enum class VisitEnd {
  kLeft,          // the caller quit, or the configuration is missing
  kLimitReached,  // the inactivity limit or the caller's time ended it
};

// Door mode from the moment the drop file has been read: opens the caller's
// line, reads wallnote.cfg, runs the visit and leaves the door. A missing
// configuration goes straight to the farewell. Every wait for a key from
// here on is under the inactivity limit and the caller's time left; reaching
// one says so and leaves the door the orderly way.
// pagePath names the board's web page, written again after every change
// (empty for none). With detectCharset the caller's charset is found as the
// line opens (DetectCallerCharset), before anything else is sent.
VisitEnd RunDoorMode(Terminal& terminal, Link& link, Clock& clock, Random& random, Caller caller,
                     const std::string& pagePath = "", bool detectCharset = false);

}  // namespace wallnote
