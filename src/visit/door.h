#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/file_lock.h"
#include "platform/random.h"
#include "terminal/link.h"
#include "terminal/terminal.h"
#include "visit/caller.h"
#include "visit/configuration.h"

namespace wallnote {

struct AssignmentTable;
struct FilterTable;

// Everything one visit shares: the caller and the configuration (read-only),
// the tables loaded at logon (owned by whoever starts the visit), the
// message-line buffer, and the devices. Every menu command takes it.
struct Door {
  Door(const Caller& c, const Configuration& cfg, Terminal& t, Link& l, Clock& clk, Random& rnd,
       AssignmentTable& asn, FilterTable& flt)
      : caller(c),
        config(cfg),
        terminal(t),
        link(l),
        clock(clk),
        random(rnd),
        assignments(asn),
        filters(flt) {}

  const Caller& caller;
  const Configuration& config;
  Terminal& terminal;
  Link& link;
  Clock& clock;
  Random& random;
  AssignmentTable& assignments;
  FilterTable& filters;
  // The lines of the edit in progress, at most config.maxLines of them. It
  // grows as lines are typed, so a huge maxLines costs nothing until used.
  std::vector<std::string> messageLines;
  // How long a write waits for the board lock (see BoardLock).
  std::chrono::milliseconds boardLockWait = kFileLockWait;
  // Where the board's web page goes after every change (WALLNOTE_HTML); empty
  // for no page.
  std::string pagePath;
  // Whether this visit's log already says that the page was not written.
  bool pageNotWrittenLogged = false;
  // Whether this visit's log already says that wallnote.asn could not be read
  // again and the rights it had were kept.
  bool assignmentsKeptLogged = false;
  // Whether this visit's log already names a version too large to read.
  bool versionTooLargeLogged = false;
};

}  // namespace wallnote
