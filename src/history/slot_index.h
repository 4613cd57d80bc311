#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "history/version_kind.h"
#include "history/version_name.h"

namespace wallnote {

// One version as a slot's index lists it: what its name tells, the size of
// its file, what made it and the author its header names.
struct IndexedVersion {
  VersionName name;
  std::int64_t size = 0;
  VersionKind kind = VersionKind::kUnknown;
  std::string author;
};

// The index of a slot's versions lives in history/ beside them, one file per
// slot (index.0 to index.Z), so that a save reads and writes the lines of its
// own slot only, however many the other slots keep.
std::string SlotIndexFileName(char slotId);

// One line of an index, without its LF: slot, number, kept-at time as the
// version's name writes it, size in bytes, kind, and the author (any bytes
// but LF; the line ends after the kind when there is none), for example
// "5 12 20261222T095302Z 842 edit JOHN SMITH".
std::string FormatIndexLine(const IndexedVersion& version);

// The version a line names, or nothing for any other line.
std::optional<IndexedVersion> ParseIndexLine(std::string_view line);

// A slot's index file: one line per version, each ended by LF, in the order
// given (the order they were kept, oldest first).
std::string FormatSlotIndex(const std::vector<IndexedVersion>& versions);

// The versions a slot's index file lists, or nothing when a line is not one,
// names another slot, or the last line is cut short (a file that is not the
// index as the door writes it is no index to trust).
std::optional<std::vector<IndexedVersion>> ParseSlotIndex(std::string_view file, char slotId);

}  // namespace wallnote
