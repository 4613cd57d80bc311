#pragma once

#include <string>
#include <vector>

#include "board/colour_filter.h"
#include "door/caller.h"
#include "ownership/assignment_table.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "terminal/link.h"
#include "terminal/terminal.h"

namespace wallnote {

// Everything one visit shares: the caller and the configuration (read-only),
// the tables loaded at logon, the message-line buffer, and the devices. Every
// menu command takes it.
struct Door {
  Door(const Caller& c, const Configuration& cfg, Terminal& t, Link& l, Clock& clk, Random& rnd)
      : caller(c), config(cfg), terminal(t), link(l), clock(clk), random(rnd) {}

  const Caller& caller;
  const Configuration& config;
  Terminal& terminal;
  Link& link;
  Clock& clock;
  Random& random;
  AssignmentTable assignments = DefaultAssignments();
  FilterTable filters;
  // The lines of the edit in progress, at most config.maxLines of them. It
  // grows as lines are typed, so a huge maxLines costs nothing until used.
  std::vector<std::string> messageLines;
};

}  // namespace wallnote
