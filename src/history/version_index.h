#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "history/history_folder.h"
#include "history/slot_index.h"

namespace wallnote {

// The history's index: what each slot's versions are, without listing
// history/ or reading a version. It is a cache of the version files, written
// under the board lock with every version kept.

// For readers that only look (the page, a limit on a caller's saves): the
// versions a slot's index lists, oldest first, as it stands. Empty when the
// slot has no index or it cannot be read; it may lag behind the files when
// something other than the door changed them, until the next save of the
// slot. Never fails.
std::vector<IndexedVersion> ReadSlotIndex(const HistoryFolder& folder, char slotId);

// The latest version of every slot as the indexes list them, in slot order
// (nothing for a slot without one), and the history's generation: the sum of
// the slots' latest version numbers, which grows with every version kept.
struct LatestVersions {
  std::array<std::optional<IndexedVersion>, 36> slots;
  std::int64_t generation = 0;
};
LatestVersions ReadLatestVersions(const HistoryFolder& folder);

// Under the board lock: the slot's versions, oldest first. The index is
// trusted when it reads whole and the newest version it names is there at
// its size; otherwise the versions are read from history/ (every version file
// of the slot is a version, with the kind and author the old index gave it
// where it had them) and rebuilt is set. The index is not written here.
std::vector<IndexedVersion> SlotVersionsUnderLock(HistoryFolder& folder, char slotId,
                                                  bool& rebuilt);

// The versions of the slot as history/ holds them, for a slot whose index is
// not to be trusted; kinds and authors come from known where it names the
// same version at the same size, else from the file.
std::vector<IndexedVersion> RebuildSlotVersions(HistoryFolder& folder, char slotId,
                                                const std::vector<IndexedVersion>& known);

}  // namespace wallnote
