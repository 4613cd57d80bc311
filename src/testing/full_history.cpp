/*
 * Builds a board's message files and history folder from numbered versions, one slot at a time.
 * The bytes written for a version also give the size in its index row, so index and folder agree,
 * and the last version's bytes become the message file.
 */
#include "testing/full_history.h"

#include <sys/stat.h>

#include <vector>

#include "history/history_folder.h"
#include "history/slot_index.h"
#include "history/version_name.h"
#include "platform/clock.h"
#include "testing/board_files.h"
#include "testing/fakes.h"
#include "visit/slots.h"

namespace wallnote {

std::string BenchmarkMessage(char id, const std::string& author, const std::string& line) {
  return StoredMessage(id, author, "|15" + line + "|16\r\n");
}

void WriteFullHistory(int versions, bool withIndex) {
  ::mkdir(kHistoryFolder, 0700);
  const std::int64_t start = UnixTimeOfUtc(DateTime{2025, 12, 22, 9, 0, 0});
  for (char id : kSlotIds) {
    std::string bytes;
    std::vector<IndexedVersion> index;
    for (int n = 1; n <= versions; ++n) {
      const std::string author = n % 2 != 0 ? "MARY JONES" : "JOHN SMITH";
      bytes =
          BenchmarkMessage(id, author, "A line of the board's year, number " + std::to_string(n));
      // Times are in seconds, 3600 for each version: version 1 is stamped 10:00 on 22 December
      // 2025, version 2 11:00.
      const VersionName name{id, n, start + std::int64_t{n} * 3600};
      WriteFileBytes(std::string(kHistoryFolder) + "/" + FormatVersionName(name), bytes);
      index.push_back({name, static_cast<std::int64_t>(bytes.size()), VersionKind::kEdit, author});
    }
    if (withIndex) {
      // Two authors in turn: the newest's predecessor is the one spared.
      const std::int64_t spared = versions > 1 ? versions - 1 : 0;
      WriteFileBytes(std::string(kHistoryFolder) + "/" + SlotIndexFileName(id),
                     FormatIndexHeader({versions, 0, versions, spared}) + FormatSlotIndex(index));
    }
    // bytes still holds version number versions here; with versions at 0 the message file is
    // written empty.
    WriteFileBytes(MessageFileName(id), bytes);
  }
}

}  // namespace wallnote
