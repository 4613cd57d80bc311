/*
 * Turns index text into versions and back, reading as little of it as a question needs. For
 * lookups, ReadSlotIndex parses a slot's whole index and ReadLatestVersions just the last line of
 * each, and both take an unusable index as no versions. For changes, TrustedSlotVersions checks an
 * index against its newest version file and yields a SlotVersions, to which new versions are
 * added; flags for the dropped entries then go to Amendment for a change in place or to IndexFile
 * for a whole rewrite. When the check fails, RebuildSlotVersions works from the version files, and
 * its result can seed a SlotVersions instead.
 */
#include "history/version_index.h"

#include <algorithm>

#include "platform/failures.h"
#include "visit/message_file.h"
#include "visit/slots.h"

namespace wallnote {
namespace {

// Gives nothing both when there is no file to parse and when ParseSlotIndex refuses one; callers
// cannot tell the two apart.
std::optional<std::vector<IndexedVersion>> ParsedIndex(const HistoryFolder& folder, char slotId) {
  const std::optional<std::string> file = folder.ReadIndex(slotId);
  if (!file) return std::nullopt;
  return ParseSlotIndex(*file, slotId);
}

}  // namespace

std::vector<IndexedVersion> ReadSlotIndex(const HistoryFolder& folder, char slotId) {
  std::optional<std::vector<IndexedVersion>> versions = ParsedIndex(folder, slotId);
  return versions ? std::move(*versions) : std::vector<IndexedVersion>{};
}

LatestVersions ReadLatestVersions(const HistoryFolder& folder) {
  LatestVersions latest;
  for (char id : kSlotIds) {
    const std::optional<std::string> line = folder.ReadLastIndexLine(id);
    std::optional<IndexedVersion> version = line ? ParseIndexLine(*line) : std::nullopt;
    // A slot skipped here keeps its empty place in the array and adds nothing to the generation.
    if (!version || version->name.slotId != id) continue;
    latest.generation += version->name.number;
    latest.slots[static_cast<std::size_t>(SlotNumber(id) - 1)] = std::move(*version);
  }
  return latest;
}

namespace {

// How many times c occurs in text.
std::size_t Occurrences(std::string_view text, char c) {
  std::size_t n = 0;
  for (std::size_t at = text.find(c); at != std::string_view::npos; at = text.find(c, at + 1)) ++n;
  return n;
}

// How many lines of text are gone lines: a gone mark at the start of a line.
std::size_t GoneLines(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t at = text.find(kGoneMark); at != std::string_view::npos;
       at = text.find(kGoneMark, at + 1)) {
    // The mark may also stand inside an author, as in "edit A-B", so it counts only at the start
    // of a line. The two characters passed on are the mark and the one after it, enough to tell a
    // gone line.
    if ((at == 0 || text[at - 1] == '\n') && IsGoneLine(text.substr(at, 2))) ++n;
  }
  return n;
}

}  // namespace

std::optional<SlotVersions> SlotVersions::OfIndex(std::string file) {
  if (file.empty() || file.back() != '\n') return std::nullopt;
  // The newest line is never gone in a file a save leaves.
  const std::size_t lastLf = file.rfind('\n', file.size() - 2);
  const std::string_view last =
      std::string_view(file).substr(lastLf == std::string::npos ? 0 : lastLf + 1);
  // Refusing a gone or header line here also means the file holds at least one entry, so callers
  // may index count() - 1 right away.
  if (IsGoneLine(last) || IsHeaderLine(last)) return std::nullopt;
  SlotVersions versions;
  const std::string_view text = file;
  if (IsHeaderLine(text)) {
    // The first line is stepped over even when its header turns out malformed or outdated, so that
    // it is never counted as a version.
    versions.start_ = text.find('\n') + 1;
    const std::optional<IndexHeader> header = ParseIndexHeader(text.substr(0, versions.start_ - 1));
    const std::optional<IndexedVersion> newest = ParseIndexLine(last.substr(0, last.size() - 1));
    // A header is the file's own while the newest version is the one it
    // names: a save writes it after the lines it adds and marks.
    if (header && newest && header->newest == newest->name.number && header->versions > 0) {
      // Only a header kept here makes counted() true. One naming version 2 above a last line of
      // version 3 is ignored, and the lines are counted instead.
      versions.header_ = header;
    }
  }
  if (versions.header_) {
    versions.fileLines_ = static_cast<std::size_t>(versions.header_->versions);
    versions.gone_ = static_cast<std::size_t>(versions.header_->gone);
  } else {
    const std::string_view lines = text.substr(versions.start_);
    versions.gone_ = GoneLines(lines);
    versions.fileLines_ = Occurrences(lines, '\n') - versions.gone_;
  }
  // The views above point into file, so it is moved only once nothing reads them any more.
  versions.file_ = std::move(file);
  return versions;
}

// Every entry becomes an added line: there is no file text and no header, so counted() is false
// and FileLine is not reached.
SlotVersions::SlotVersions(const std::vector<IndexedVersion>& versions) {
  for (const IndexedVersion& v : versions) Add(v);
}

// Needs i below fileLines_, or fromEnd wraps round. Lines are remembered as offsets into file_, so
// they do not depend on where the string's bytes lie. Although const, a call may extend front_ or
// back_, so threads sharing one object need a lock.
SlotVersions::Span SlotVersions::FileLine(std::size_t i) const {
  const std::string_view text = file_;
  const std::size_t fromEnd = fileLines_ - 1 - i;
  if (i < front_.size()) return front_[i];
  if (fromEnd < back_.size()) return back_[fromEnd];
  const auto isVersionLine = [&](Span line) {
    const std::string_view t = text.substr(line.at, line.size);
    return !IsGoneLine(t) && !IsHeaderLine(t);
  };
  // Gone lines are passed over on the way. A header that miscounts the file
  // runs off its end: what is found there is no version.
  if (i < fileLines_ / 2) {
    // With five lines, entries 0 and 1 are sought from the front and 2 to 4 from the back. Each
    // walk resumes after the last line remembered on its side.
    while (front_.size() <= i) {
      std::size_t at = front_.empty() ? start_ : front_.back().at + front_.back().size + 1;
      for (;;) {
        // An empty span makes Text empty, which ParseIndexLine refuses, so a wrong count surfaces
        // as a missing version and not as a read past the text.
        if (at >= text.size()) return Span{text.size(), 0};
        // The LF is always found, because OfIndex accepts only a file that ends in one.
        const Span line{at, text.find('\n', at) - at};
        if (isVersionLine(line)) {
          front_.push_back(line);
          break;
        }
        at = line.at + line.size + 1;
      }
    }
    return front_[i];
  }
  while (back_.size() <= fromEnd) {
    // Each line ends one before the start of the line after it.
    std::size_t end = back_.empty() ? text.size() - 1 : back_.back().at - 1;
    for (;;) {
      // Here end is the LF of the line looked at. Stepping back from a line at offset 0 wraps to
      // npos, and stepping back from the first line after a header lands on the header's LF, below
      // start_; both mean no lines are left.
      if (end == std::string_view::npos || end < start_) return Span{text.size(), 0};
      const std::size_t lf = end == 0 ? std::string_view::npos : text.rfind('\n', end - 1);
      const std::size_t at = lf == std::string_view::npos ? 0 : lf + 1;
      const Span line{at, end - at};
      if (isVersionLine(line)) {
        back_.push_back(line);
        break;
      }
      end = at - 1;
    }
  }
  return back_[fromEnd];
}

// The view points into file_ or added_, so neither it nor what Author returns may be used after a
// later Add or Rename.
std::string_view SlotVersions::Text(std::size_t i) const {
  if (i >= fileLines_) return added_[i - fileLines_];
  const Span line = FileLine(i);
  return std::string_view(file_).substr(line.at, line.size);
}

std::string_view SlotVersions::Author(std::size_t i) const {
  // slot, number, time, size and kind come first; the author is the rest.
  std::string_view line = Text(i);
  for (int field = 0; field < 5; ++field) {
    const std::size_t space = line.find(' ');
    // A line without an author has only four spaces and ends up here. Nothing is parsed on the
    // way, which keeps comparing authors cheap.
    if (space == std::string_view::npos) return {};
    line.remove_prefix(space + 1);
  }
  return line;
}

std::optional<IndexedVersion> SlotVersions::Version(std::size_t i) const {
  return ParseIndexLine(Text(i));
}

void SlotVersions::Add(const IndexedVersion& version) {
  added_.push_back(FormatIndexLine(version));
}

void SlotVersions::Rename(std::size_t i, const IndexedVersion& version) {
  // Only entries added since the file was read can be renamed; for a line of the file the call
  // does nothing.
  if (i >= fileLines_) added_[i - fileLines_] = FormatIndexLine(version);
}

// Walks back from the entry before the last until the author differs. Entries past the end of
// dropped count as kept.
std::int64_t SlotVersions::Spared(const std::vector<bool>& dropped) const {
  if (count() == 0) return 0;
  const auto isDropped = [&](std::size_t i) { return i < dropped.size() && dropped[i]; };
  const auto number = [&](std::size_t i) {
    const std::optional<IndexedVersion> v = Version(i);
    return v ? v->name.number : 0;
  };
  const std::size_t last = count() - 1;
  const std::string_view author = Author(last);
  // The test comes before the decrement, so the walk begins at last - 1 and stops after 0 without
  // wrapping the unsigned index.
  for (std::size_t i = last; i-- > 0;) {
    const bool other = Author(i) != author;
    if (other && !isDropped(i)) return number(i);
    if (other || i + 1 != fileLines_ || !header_) continue;
    // The file's newest is by the same author: what the header names is
    // the newest by another, unless it is dropped now.
    bool headerSparedDropped = false;
    // Suppose the file holds versions 2 and 3, its header spares 2, and version 4 is added by the
    // author of 3. The walk reaches 3 and answers 2 without reading that line. Only dropped lines
    // are parsed here; if one of them is the spared version, the walk goes on to older entries.
    for (std::size_t d = 0; d < fileLines_ && d < dropped.size(); ++d) {
      if (dropped[d] && number(d) == header_->spared) headerSparedDropped = true;
    }
    if (!headerSparedDropped) return header_->spared;
  }
  return 0;
}

// Needs at least one entry, and no true flag beyond count(), since every true flag is subtracted
// from the number of versions.
IndexHeader SlotVersions::HeaderAfter(const std::vector<bool>& dropped, std::size_t gone) const {
  IndexHeader header;
  header.versions = static_cast<std::int64_t>(
      count() - static_cast<std::size_t>(std::count(dropped.begin(), dropped.end(), true)));
  header.gone = static_cast<std::int64_t>(gone);
  const std::optional<IndexedVersion> newest = Version(count() - 1);
  header.newest = newest ? newest->name.number : 0;
  header.spared = Spared(dropped);
  return header;
}

std::string SlotVersions::IndexFile(const std::vector<bool>& dropped) const {
  // The gone count is 0 because gone lines are no entries and so are not copied.
  std::string file = FormatIndexHeader(HeaderAfter(dropped, 0));
  file.reserve(file_.size() + 256);
  for (std::size_t i = 0; i < count(); ++i) {
    if (i < dropped.size() && dropped[i]) continue;
    file += Text(i);
    file += '\n';
  }
  return file;
}

IndexAmendment SlotVersions::Amendment(const std::vector<bool>& dropped) const {
  IndexAmendment amendment;
  amendment.end = file_.size();
  for (std::size_t i = 0; i < count(); ++i) {
    const bool drop = i < dropped.size() && dropped[i];
    if (i < fileLines_) {
      // Offsets refer to the file as it was read and come out ascending. A dropped entry that was
      // only added needs neither a mark nor an appended line.
      if (drop) amendment.gone.push_back(FileLine(i).at);
    } else if (!drop) {
      amendment.appended += Text(i);
      amendment.appended += '\n';
    }
  }
  // Marks already in the file stay there, so they are added to the new ones: 2 before and 1 now
  // make 3.
  amendment.header = FormatIndexHeader(HeaderAfter(dropped, gone_ + amendment.gone.size()));
  return amendment;
}

std::optional<SlotVersions> TrustedSlotVersions(const HistoryFolder& folder, char slotId,
                                                std::string file) {
  std::optional<SlotVersions> versions = SlotVersions::OfIndex(std::move(file));
  if (!versions) return std::nullopt;
  const std::optional<IndexedVersion> newest = versions->Version(versions->count() - 1);
  // Only the newest version's file is checked, so the cost does not grow with the history. A
  // missing file has no size, which compares unequal to any number and fails the check too.
  if (!newest || newest->name.slotId != slotId || folder.SizeOf(newest->name) != newest->size) {
    return std::nullopt;
  }
  return versions;
}

std::vector<IndexedVersion> RebuildSlotVersions(HistoryFolder& folder, char slotId,
                                                const std::vector<IndexedVersion>& known) {
  // The folder is listed anyway: the temporary files older releases left in
  // it go now.
  RemoveLeftoverVersionFiles(folder);
  std::vector<IndexedVersion> versions;
  for (const VersionName& name : folder.Versions(slotId)) {
    const std::optional<std::int64_t> size = folder.SizeOf(name);
    // A version whose size cannot be had is left out of the rebuilt list.
    if (!size) continue;
    IndexedVersion version{name, *size, VersionKind::kUnknown, {}};
    bool found = false;
    for (const IndexedVersion& k : known) {
      // All three must agree before the old kind and author are reused; a file of another size
      // under the same name is read afresh.
      if (k.name.number == name.number && k.name.keptAt == name.keptAt && k.size == *size) {
        version.kind = k.kind;
        version.author = k.author;
        found = true;
        break;
      }
    }
    // A version too large to read has no author the history knows.
    if (!found && !TooLargeToRead(*size)) {
      // The size is taken again from the bytes read, so that size and author describe the same
      // content. The kind cannot be learned from the bytes and stays unknown.
      const std::string bytes = folder.Read(name);
      version.size = static_cast<std::int64_t>(bytes.size());
      version.author = MessageAuthor(bytes);
    }
    versions.push_back(std::move(version));
  }
  return versions;
}

}  // namespace wallnote
