/*
 * Decides whether a write may go on. A check that returns true has already told the caller and
 * written the log, so the calling code only has to stop; one that returns false has shown and
 * logged nothing.
 */
#include "board/write_refusals.h"

#include <string>

#include "history/save_rate.h"
#include "sysop/activity_log.h"
#include "terminal/terminal.h"
#include "visit/ban_list.h"
#include "visit/door.h"
#include "visit/word_list.h"

namespace wallnote {
namespace {

void ShowRefusal(Terminal& t, std::string_view text, bool lineOpen = false) {
  if (lineOpen) t.SendLine("");
  t.SetColor(12, 0);
  t.SendLine(std::string(text));
}

}  // namespace

// Unlike the other two checks, this one makes no exception for the sysop itself.
bool RefuseBannedCaller(Door& door, bool lineOpen) {
  if (!IsBannedNow(door.caller, door.clock)) return false;
  ShowRefusal(door.terminal, "Sorry, You May Not Write On This Wall.", lineOpen);
  WriteLog(door.clock, "*** BANNED: " + door.caller.callerName);
  return true;
}

bool RefuseTooSoon(Door& door, bool lineOpen) {
  if (door.caller.isSysop) return false;
  const std::int64_t seconds = SecondsUntilNextSave(
      door.caller.callerName, door.config.saveIntervalMinutes, door.clock.UnixTime());
  // With a 5-minute interval, 241 seconds after a save leave 59, shown as 1 minute; at 300 seconds
  // nothing is left and the caller may save.
  if (seconds <= 0) return false;
  ShowRefusal(
      door.terminal,
      "Sorry, You May Save Again In " + std::to_string(MinutesRoundedUp(seconds)) + " Minute(s).",
      lineOpen);
  WriteLog(door.clock, "*** RATE LIMITED: " + door.caller.callerName);
  return true;
}

bool RefuseListedWord(Door& door, char slotId) {
  if (door.caller.isSysop) return false;
  // Colour codes do not hide a word: "|12b|14ad" is caught by the entry "bad".
  const auto word = FindListedWord(ReadWordFile(), door.messageLines);
  if (!word) return false;
  ShowRefusal(door.terminal, "Sorry, That Message Cannot Be Saved.");
  // Only the sysop reads the log, so the entry that matched is named there.
  WriteLog(door.clock, std::string("*** WORD REFUSED: MESSAGE ") + slotId + " " +
                           door.caller.callerName + ": " + *word);
  return true;
}

}  // namespace wallnote
