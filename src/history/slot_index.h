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

// The first line of an index file a save writes: its count of the file, so
// that the next save need not count the lines again: how many versions the
// file lists, how many of its lines are gone, the number of the newest
// version (the line is the file's only while that is its last line) and
// that of the newest version by another author than the newest's (0: none).
// Each number has 15 digits, so that a save rewrites the line in place:
// "# 000000000000500 000000000000003 000000000000612 000000000000611".
struct IndexHeader {
  std::int64_t versions = 0;
  std::int64_t gone = 0;
  std::int64_t newest = 0;
  std::int64_t spared = 0;
};

// The header line with its LF, always this long.
inline constexpr std::size_t kIndexHeaderSize = 66;
std::string FormatIndexHeader(const IndexHeader& header);

// The header a line (without its LF) holds; nothing for any other line.
std::optional<IndexHeader> ParseIndexHeader(std::string_view line);

// True for a line that is a header, well formed or not: it is no version.
bool IsHeaderLine(std::string_view line);

// One change of a slot's index made in place: appended (whole lines, each
// ended by LF) written at offset end, the end of the file, then a gone mark
// at the start of each line beginning at an offset of gone, and last the
// header written over the first line.
struct IndexAmendment {
  std::vector<std::size_t> gone;
  std::size_t end = 0;
  std::string appended;
  std::string header;
};

// The versions a slot's index file lists, its header and gone lines left
// out, or nothing
// when a line is not one or names another slot (a file that is not the
// index as the door writes it is no index to trust). A last line without its
// LF is one a save is still writing, or one it was killed writing: it is
// left out too.
std::optional<std::vector<IndexedVersion>> ParseSlotIndex(std::string_view file, char slotId);

}  // namespace wallnote
