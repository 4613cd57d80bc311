#pragma once

#include "terminal/console.h"
#include "terminal/key_wait.h"
#include "terminal/link.h"

namespace wallnote {

// Waits in the kernel (no CPU used) until the local keyboard or the caller's
// line can be read, or reports an end or an error there (the side's own read
// finds out which). Throws HangUp when the BBS has sent a stop signal, before
// or during the wait, and when neither side has a descriptor left (a local
// keyboard at end of file, or no source at all), so a wait can never spin.
// A signal other than a stop signal ends a timed wait early, as kTimeout.
class PollKeyWait final : public KeyWait {
 public:
  PollKeyWait(Console& console, Link& link) : console_(console), link_(link) {}

  KeySource WaitForInput(int timeoutMs) override;

 private:
  Console& console_;
  Link& link_;
};

}  // namespace wallnote
