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

// A slot's versions as a save works on them, oldest first, in the order of
// their numbers: the lines of its index (gone ones left out) and the
// versions added since it was read. A save reads each line only as far as it
// needs it (the authors of the newest for retention, the whole line of the
// newest and of those that go) and writes back only what changes, so that it
// costs about the same however many versions are kept.
class SlotVersions {
 public:
  // The lines of an index file; nothing when it is empty, does not end in
  // LF or ends in a gone line (no file a save leaves).
  static std::optional<SlotVersions> OfIndex(std::string file);
  // Versions read from history/.
  explicit SlotVersions(const std::vector<IndexedVersion>& versions);

  std::size_t count() const { return fileLines_ + added_.size(); }
  // The lines of the index file marked gone.
  std::size_t goneLines() const { return gone_; }
  // True when the file's header was its own: it can be changed in place.
  bool counted() const { return header_.has_value(); }
  // The author of entry i, as its line ends.
  std::string_view Author(std::size_t i) const;
  // Entry i whole; nothing when its line is no version line.
  std::optional<IndexedVersion> Version(std::size_t i) const;
  // Appends a version.
  void Add(const IndexedVersion& version);
  // Entry i named something else (its number taken by another writer).
  void Rename(std::size_t i, const IndexedVersion& version);
  // The number of the newest entry not dropped by another author than the
  // last entry's (the one retention spares); 0 when there is none. With the
  // file's header, only the entries added and the file's newest are read.
  std::int64_t Spared(const std::vector<bool>& dropped) const;
  // The index file of every entry but those dropped, written whole.
  std::string IndexFile(const std::vector<bool>& dropped) const;
  // What turns the index file as read, counted, into one that lists the
  // same versions as IndexFile(dropped): the dropped lines marked gone, the
  // added ones not dropped appended, and the header.
  IndexAmendment Amendment(const std::vector<bool>& dropped) const;

 private:
  SlotVersions() = default;
  std::string_view Text(std::size_t i) const;

  struct Span {
    std::size_t at = 0;
    std::size_t size = 0;
  };
  // Line i of the versions in the file, found from whichever end is nearer;
  // the lines passed on the way are remembered.
  Span FileLine(std::size_t i) const;

  // The header the entries not dropped call for.
  IndexHeader HeaderAfter(const std::vector<bool>& dropped, std::size_t gone) const;

  std::string file_;                   // the index as read
  std::optional<IndexHeader> header_;  // its header, when it counts the file
  std::size_t start_ = 0;              // where its first line after that begins
  std::size_t fileLines_ = 0;          // its lines of versions not gone
  std::size_t gone_ = 0;               // and how many are
  mutable std::vector<Span> front_;    // its first lines, as far as asked for
  mutable std::vector<Span> back_;     // its last lines, the last first
  std::vector<std::string> added_;     // the lines after them
};

// Under the board lock: the slot's versions from its index file, when it can
// be trusted: its newest version is there at its size, and its last line
// names it. Nothing otherwise.
std::optional<SlotVersions> TrustedSlotVersions(const HistoryFolder& folder, char slotId,
                                                std::string file);

// The versions of the slot as history/ holds them, for a slot whose index is
// not to be trusted; kinds and authors come from known where it names the
// same version at the same size, else from the file, but for a version too
// large to read (TooLargeToRead), which has none.
std::vector<IndexedVersion> RebuildSlotVersions(HistoryFolder& folder, char slotId,
                                                const std::vector<IndexedVersion>& known);

}  // namespace wallnote
