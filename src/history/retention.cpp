/*
 * Chooses which versions of a slot to drop. The author list is wrapped as a callback, the callback
 * form finds the one position to spare, and the predicate form does the actual choosing.
 */
#include "history/retention.h"

#include <algorithm>
#include <optional>

namespace wallnote {

std::vector<std::size_t> VersionsToDrop(const std::vector<std::string>& authors, int versionsKept) {
  return VersionsToDrop(
      authors.size(), [&](std::size_t i) { return std::string_view(authors[i]); }, versionsKept);
}

std::vector<std::size_t> VersionsToDrop(
    std::size_t count, const std::function<std::string_view(std::size_t)>& authorOf,
    int versionsKept) {
  // Clamping before the cast keeps a negative limit from turning into a huge unsigned count.
  const std::size_t keep = versionsKept < 1 ? 1 : static_cast<std::size_t>(versionsKept);
  if (count <= keep) return {};
  const std::size_t latest = count - 1;
  std::size_t spared = count;  // none
  const std::string_view latestAuthor = authorOf(latest);
  // The test comes before the decrement, so the unsigned index stops at 0 without wrapping.
  for (std::size_t i = latest; i-- > 0;) {
    if (authorOf(i) != latestAuthor) {
      spared = i;
      break;
    }
  }
  return VersionsToDrop(
      count, [spared](std::size_t i) { return i == spared; }, versionsKept);
}

std::vector<std::size_t> VersionsToDrop(std::size_t count,
                                        const std::function<bool(std::size_t)>& isSpared,
                                        int versionsKept) {
  const std::size_t keep = versionsKept < 1 ? 1 : static_cast<std::size_t>(versionsKept);
  if (count <= keep) return {};
  const std::size_t latest = count - 1;
  std::size_t toDrop = count - keep;
  std::optional<std::size_t> spared;
  std::vector<std::size_t> dropped;
  // Authors A B V V V with 3 kept: toDrop is 2, so 0 goes, 1 is spared and 2 goes.
  for (std::size_t i = 0; i < latest && toDrop > 0; ++i) {
    if (!spared && isSpared(i)) {
      spared = i;
      continue;
    }
    dropped.push_back(i);
    --toDrop;
  }
  // Authors A V V with 1 kept: the loop drops only 1, so 0 follows and the sort restores the
  // order.
  if (toDrop > 0 && spared) {
    // Room for the latest version alone.
    dropped.push_back(*spared);
    std::sort(dropped.begin(), dropped.end());
  }
  return dropped;
}

}  // namespace wallnote
