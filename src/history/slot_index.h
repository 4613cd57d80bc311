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

// A save changes its slot's index in place: the lines of the new versions
// are added at the end, and the line of a version that goes gets this mark
// in place of its slot id ("- 12 20261222T095302Z 842 edit JOHN SMITH"),
// so that a save writes a few bytes however long the index is. The index is
// written whole again, without those lines, once they are many.
inline constexpr char kGoneMark = '-';

// True when a line of an index is the line of a version that is gone.
bool IsGoneLine(std::string_view line);

// One change of a slot's index made in place: a gone mark at the start of
// each line beginning at an offset of gone, then appended (whole lines, each
// ended by LF) written at offset end, the end of the file.
struct IndexAmendment {
  std::vector<std::size_t> gone;
  std::size_t end = 0;
  std::string appended;
};

// The versions a slot's index file lists, gone lines left out, or nothing
// when a line is not one or names another slot (a file that is not the
// index as the door writes it is no index to trust). A last line without its
// LF is one a save is still writing, or one it was killed writing: it is
// left out too.
std::optional<std::vector<IndexedVersion>> ParseSlotIndex(std::string_view file, char slotId);

}  // namespace wallnote
