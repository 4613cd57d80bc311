#pragma once

#include "terminal/console.h"
#include "terminal/key_wait.h"
#include "terminal/link.h"

namespace wallnote {

// Waits in the kernel (no CPU used) until the local keyboard or the caller's
// line can be read, or reports an end or an error; finding out which is left
// to the console's and the link's own reads. Throws HangUp when the BBS has
// sent a stop signal, before or during the wait, and when neither side has a
// descriptor left (a local keyboard at end of file, or no source at all), so
// a wait can never spin.
class PollKeyWait final : public KeyWait {
 public:
  PollKeyWait(Console& console, Link& link) : console_(console), link_(link) {}

  void WaitForInput() override;

 private:
  Console& console_;
  Link& link_;
};

}  // namespace wallnote
