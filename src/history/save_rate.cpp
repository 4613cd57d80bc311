/*
 * Works out a caller's remaining wait from the history's indexes. Each slot's index is read, the
 * latest edit by that caller is found across them, and the limit is counted from its time. No
 * state is kept between calls.
 */
#include "history/save_rate.h"

#include <algorithm>
#include <optional>

#include "history/history_folder.h"
#include "history/version_index.h"
#include "platform/failures.h"
#include "visit/caller_name.h"
#include "visit/slots.h"

namespace wallnote {
namespace {

std::int64_t SecondsLeft(const HistoryFolder& folder, std::string_view callerName, int limitMinutes,
                         std::int64_t now) {
  std::optional<std::int64_t> lastSave;
  for (const char slotId : kSlotIds) {
    for (const IndexedVersion& version : ReadSlotIndex(folder, slotId)) {
      if (version.kind != VersionKind::kEdit || !SameCallerName(version.author, callerName)) {
        continue;
      }
      // On the first match value_or compares the time with itself; later ones win only if newer,
      // whatever their order.
      lastSave = std::max(lastSave.value_or(version.name.keptAt), version.name.keptAt);
    }
  }
  if (!lastSave) return 0;
  // A save at 1000 with a limit of 5 minutes leaves 200 seconds at 1100. The multiplication is
  // done in 64 bits.
  return std::max<std::int64_t>(0, *lastSave + std::int64_t{limitMinutes} * 60 - now);
}

}  // namespace

std::int64_t SecondsUntilNextSave(std::string_view callerName, int limitMinutes, std::int64_t now) {
  if (limitMinutes <= 0) return 0;
  try {
    const std::optional<HistoryFolder> folder = HistoryFolder::Open(false);
    if (!folder) return 0;
    return SecondsLeft(*folder, callerName, limitMinutes, now);
  } catch (const FatalError&) {
    // A history that cannot be used fails the save elsewhere, with its own
    // error; the limit is no reason to fail it.
    return 0;
  }
}

// 60 seconds give 1, 61 give 2 and 0 gives 0.
std::int64_t MinutesRoundedUp(std::int64_t seconds) { return (seconds + 59) / 60; }

}  // namespace wallnote
