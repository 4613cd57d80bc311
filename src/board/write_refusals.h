#pragma once

#include <string_view>

namespace wallnote {

struct Door;

// The sysop's limits on who may write on the wall and what, for a wall open
// to strangers. Each check reads its file or the history as they are now, so
// a ban the sysop adds while a caller types holds at that caller's save; each
// refusal shows its one line in light red (after a line end when lineOpen,
// which ends a "Saving Message" line) and logs it. With none of
// wallnote.ban, wallnote.words and wallnote.cfg line 7 there is nothing to
// refuse.

// A caller on wallnote.ban (by name, BBS or address): "Sorry, You May Not
// Write On This Wall.", logged "*** BANNED: " and the name. True when refused.
bool RefuseBannedCaller(Door& door, bool lineOpen = false);

// A caller who saved less than wallnote.cfg line 7's minutes ago: "Sorry, You
// May Save Again In N Minute(s).", logged "*** RATE LIMITED: " and the name.
// The sysop is never limited. True when refused.
bool RefuseTooSoon(Door& door, bool lineOpen = false);

// A message holding an entry of wallnote.words: "Sorry, That Message Cannot
// Be Saved." (the word is not repeated to the caller), logged
// "*** WORD REFUSED: MESSAGE " with the slot, the name and the entry. The
// sysop is not checked. True when refused.
bool RefuseListedWord(Door& door, char slotId);

}  // namespace wallnote
