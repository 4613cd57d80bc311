#include "history/keep_version.h"

#include <algorithm>
#include <vector>

#include "history/history_folder.h"
#include "history/retention.h"
#include "history/version_index.h"
#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/failures.h"
#include "platform/files.h"
#include "sysop/activity_log.h"
#include "visit/message_file.h"
#include "visit/slots.h"

namespace wallnote {
namespace {

// True when the version holds exactly these bytes; sizes first, so most
// versions are never read.
bool IsCopy(const HistoryFolder& folder, const IndexedVersion& version, std::string_view bytes) {
  if (static_cast<std::size_t>(version.size) != bytes.size()) return false;
  try {
    return folder.Read(version.name) == bytes;
  } catch (const FatalError&) {
    return false;
  }
}

std::vector<VersionName> Names(const std::vector<IndexedVersion>& versions) {
  std::vector<VersionName> names;
  names.reserve(versions.size());
  for (const IndexedVersion& v : versions) names.push_back(v.name);
  return names;
}

// A version about to be kept: its line in the index and its bytes in a
// temporary file.
struct NewVersion {
  IndexedVersion line;
  HistoryFolder::Pending file;
};

// The slot's versions as history/ holds them, told what the index knew.
SlotVersions Rebuilt(HistoryFolder& folder, char slotId, std::vector<IndexedVersion>& list) {
  list = RebuildSlotVersions(folder, slotId, ReadSlotIndex(folder, slotId));
  return SlotVersions(list);
}

// Gone lines an index may hold before a save writes it whole again: enough
// that few saves do, few enough that reading them costs little.
constexpr std::size_t kMostGoneLines = 64;

// The first version too large to read that a save came upon: one listed
// from history/, or the newest the index names.
std::optional<VersionName> TooLargeMet(const std::vector<IndexedVersion>& listed,
                                       const std::optional<IndexedVersion>& newest) {
  for (const IndexedVersion& v : listed) {
    if (TooLargeToRead(v.size)) return v.name;
  }
  if (newest && TooLargeToRead(newest->size)) return newest->name;
  return std::nullopt;
}

// Keeps the version, and returns the first version too large to read that
// it came upon.
std::optional<VersionName> KeepInFolder(HistoryFolder& folder, std::int64_t now, int versionsKept,
                                        const MessageWrite& write, std::string_view written,
                                        VersionKind kind,
                                        std::optional<HistoryFolder::Pending> ready) {
  const char slotId = write.slotId;
  std::vector<IndexedVersion> list;  // filled when history/ is read
  std::optional<HistoryFolder::Index> index = folder.OpenIndex(slotId);
  std::optional<SlotVersions> trusted =
      index ? TrustedSlotVersions(folder, slotId, std::move(index->bytes)) : std::nullopt;
  bool rebuilt = !trusted;
  SlotVersions versions = trusted ? std::move(*trusted) : Rebuilt(folder, slotId, list);
  std::optional<IndexedVersion> newest;
  if (versions.count() > 0) newest = versions.Version(versions.count() - 1);

  bool keepPrior = false;
  if (write.prior) {
    const std::string& prior = write.prior->bytes;
    const bool held = newest && IsCopy(folder, *newest, prior);
    if (!held && !rebuilt) {
      // The message is not what the door last kept: something else wrote
      // it, and may have kept versions the index does not know.
      versions = Rebuilt(folder, slotId, list);
      rebuilt = true;
      newest = list.empty() ? std::nullopt : std::optional<IndexedVersion>(list.back());
    }
    keepPrior = !held && !folder.HoldsCopy(Names(list), prior);
  }
  const std::optional<VersionName> tooLarge = TooLargeMet(list, newest);
  // Lines are in the order of their numbers: the newest has the highest.
  std::int64_t highest = newest ? newest->name.number : 0;
  // A number past what a name can hold would name a version no reader sees.
  if (highest > kMostVersionNumber - 2) {
    throw FatalError(error_code::kPathFileAccess, ErrorLocation::kHistory);
  }

  std::vector<NewVersion> added;
  if (keepPrior) {
    const std::string& prior = write.prior->bytes;
    added.push_back(NewVersion{IndexedVersion{{slotId, ++highest, write.prior->modified},
                                              static_cast<std::int64_t>(prior.size()),
                                              VersionKind::kUnknown,
                                              MessageAuthor(prior)},
                               folder.Prepare(prior)});
  }
  added.push_back(NewVersion{IndexedVersion{{slotId, ++highest, now},
                                            static_cast<std::int64_t>(written.size()),
                                            kind,
                                            MessageAuthor(written)},
                             ready ? std::move(*ready) : folder.Prepare(written)});

  // Retention over the versions as they will stand: a new one it drops is
  // never placed, and keeps its number, as when it was kept and then removed.
  const std::size_t existing = versions.count();
  for (const NewVersion& n : added) versions.Add(n.line);
  std::vector<bool> dropped(versions.count(), false);
  const std::int64_t spared = versions.Spared({});
  const auto isSpared = [&](std::size_t i) {
    const std::optional<IndexedVersion> v = versions.Version(i);
    return spared != 0 && v && v->name.number == spared;
  };
  for (std::size_t i : VersionsToDrop(versions.count(), isSpared, versionsKept)) {
    dropped[i] = true;
    if (i >= existing) continue;
    const std::optional<IndexedVersion> old = versions.Version(i);
    // A line that names no version names no file to remove.
    if (old) folder.Remove(old->name);
  }
  // The index names the new versions before they are placed: a writer
  // killed in between leaves an index whose newest version is missing,
  // which the next save does not trust. Mostly it is changed in place; one
  // rebuilt, one without its header or one with many gone lines is written
  // whole.
  std::optional<IndexAmendment> amendment;
  if (!rebuilt && index->writable && versions.counted()) amendment = versions.Amendment(dropped);
  if (amendment && !amendment->appended.empty() &&
      versions.goneLines() + amendment->gone.size() <= kMostGoneLines) {
    folder.AmendIndex(*index, *amendment);
  } else {
    folder.WriteIndex(slotId, versions.IndexFile(dropped));
  }
  bool renamed = false;
  std::int64_t lastPlaced = 0;
  for (std::size_t i = 0; i < added.size(); ++i) {
    if (dropped[existing + i]) continue;
    NewVersion& n = added[i];
    VersionName wanted = n.line.name;
    // A version moved up past a taken name takes the ones after it up too:
    // numbers stay in the order the versions were kept.
    wanted.number = std::max(wanted.number, lastPlaced + 1);
    const VersionName placed = folder.Place(n.file, wanted);
    lastPlaced = placed.number;
    if (placed.number == n.line.name.number) continue;
    // A file of another writer had the name: the version took the next.
    n.line.name = placed;
    versions.Rename(existing + i, n.line);
    renamed = true;
  }
  if (renamed) folder.WriteIndex(slotId, versions.IndexFile(dropped));
  folder.Sync();
  return tooLarge;
}

// Logs a version too large to read, once a visit: the first the door came
// upon stands for any others a hand put there.
void ReportTooLarge(Clock& clock, const std::optional<VersionName>& version, bool& logged) {
  if (!version || logged) return;
  logged = true;
  try {
    WriteLog(clock, std::string("*** VERSION TOO LARGE: MESSAGE ") + version->slotId + " VERSION " +
                        std::to_string(version->number));
  } catch (const FatalError&) {
    // Only a note for the sysop; the save stands.
  }
}

// KeepVersion, with the written version's file perhaps made already; the
// folder is opened here when it is not given.
bool KeepOrReport(Clock& clock, int versionsKept, const MessageWrite& write,
                  std::string_view written, VersionKind kind, std::optional<HistoryFolder>& folder,
                  std::optional<HistoryFolder::Pending> ready, bool& tooLargeLogged) {
  if (versionsKept <= 0) return true;
  bool kept = false;
  try {
    if (!folder) folder.emplace(std::move(*HistoryFolder::Open(true)));
    const std::optional<VersionName> tooLarge = KeepInFolder(
        *folder, clock.UnixTime(), versionsKept, write, written, kind, std::move(ready));
    ReportTooLarge(clock, tooLarge, tooLargeLogged);
    kept = !write.priorUnreadable;
  } catch (const FatalError&) {
    // History is optional: a version that cannot be kept never fails the
    // save it belongs to; it becomes the log line below.
  } catch (const std::bad_alloc&) {
  }
  if (kept) return true;
  try {
    WriteLog(clock, std::string("*** HISTORY NOT KEPT: MESSAGE ") + write.slotId);
  } catch (const FatalError&) {
    // The save itself stands; a log that cannot take the line changes nothing.
  }
  return false;
}

}  // namespace

MessageWrite BeforeMessageWrite(char slotId) {
  MessageWrite write;
  write.slotId = slotId;
  try {
    std::int64_t modified = 0;
    if (std::optional<std::string> bytes =
            ReadRegularFile(MessageFileName(slotId), ErrorLocation::kHistory, &modified)) {
      write.prior = PriorMessage{std::move(*bytes), modified};
    }
  } catch (const FatalError&) {
    // The old file is history's only; one that cannot be read is noted and
    // the save goes on.
    write.priorUnreadable = true;
  }
  return write;
}

bool KeepVersion(Clock& clock, int versionsKept, const MessageWrite& write,
                 std::string_view written, VersionKind kind, bool& tooLargeLogged) {
  std::optional<HistoryFolder> folder;
  return KeepOrReport(clock, versionsKept, write, written, kind, folder, std::nullopt,
                      tooLargeLogged);
}

struct PreparedMessage::Parts {
  explicit Parts(char slotId)
      : file(MessageFileName(slotId), ErrorLocation::kMessageWrite, FileAccess::kShared) {}
  AtomicFile file;
  std::optional<HistoryFolder> folder;
  std::optional<HistoryFolder::Pending> version;
};

PreparedMessage::PreparedMessage(char slotId, std::string_view bytes, int versionsKept)
    : slotId_(slotId),
      bytes_(bytes),
      versionsKept_(versionsKept),
      parts_(std::make_unique<Parts>(slotId)) {
  parts_->file.Write(bytes);
  parts_->file.Sync();
  if (versionsKept <= 0) return;
  try {
    parts_->folder.emplace(std::move(*HistoryFolder::Open(true)));
    parts_->version.emplace(parts_->folder->Prepare(bytes));
  } catch (const FatalError&) {
    // Commit tries again under the lock, and reports what fails there.
    parts_->folder.reset();
  }
}

PreparedMessage::~PreparedMessage() = default;

bool PreparedMessage::Commit(Clock& clock, VersionKind kind, bool& tooLargeLogged) {
  const MessageWrite write =
      versionsKept_ > 0 ? BeforeMessageWrite(slotId_) : MessageWrite{slotId_, std::nullopt, false};
  parts_->file.Commit();
  return KeepOrReport(clock, versionsKept_, write, bytes_, kind, parts_->folder,
                      std::move(parts_->version), tooLargeLogged);
}

bool ReplaceMessageFile(Clock& clock, int versionsKept, char slotId, std::string_view bytes,
                        VersionKind kind, bool& tooLargeLogged) {
  const MessageWrite write =
      versionsKept > 0 ? BeforeMessageWrite(slotId) : MessageWrite{slotId, std::nullopt, false};
  if (kind == VersionKind::kRestore) {
    // The restored text is an old version's: kept only after the rename, a
    // restore killed in between would leave a message that the history
    // holds only as that old version, which the next save may prune. Kept
    // first, the text is in the history before it is the message.
    const bool kept = KeepVersion(clock, versionsKept, write, bytes, kind, tooLargeLogged);
    WriteFileAtomically(MessageFileName(slotId), bytes, ErrorLocation::kMessageWrite);
    return kept;
  }
  WriteFileAtomically(MessageFileName(slotId), bytes, ErrorLocation::kMessageWrite);
  return KeepVersion(clock, versionsKept, write, bytes, kind, tooLargeLogged);
}

}  // namespace wallnote
