#include "history/keep_version.h"

#include <vector>

#include "history/history_folder.h"
#include "history/retention.h"
#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/failures.h"
#include "platform/files.h"
#include "sysop/activity_log.h"
#include "visit/message_file.h"
#include "visit/slots.h"

namespace wallnote {
namespace {

void DropOldVersions(HistoryFolder& folder, char slotId, int versionsKept) {
  const std::vector<VersionName> versions = folder.Versions(slotId);
  if (versions.size() <= static_cast<std::size_t>(versionsKept)) return;
  std::vector<std::string> authors;
  authors.reserve(versions.size());
  for (const VersionName& v : versions) authors.push_back(MessageAuthor(folder.Read(v)));
  for (std::size_t i : VersionsToDrop(authors, versionsKept)) folder.Remove(versions[i]);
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
    write.priorUnreadable = true;
  }
  return write;
}

bool KeepVersion(Clock& clock, int versionsKept, const MessageWrite& write,
                 std::string_view written) {
  if (versionsKept <= 0) return true;
  bool kept = false;
  try {
    std::optional<HistoryFolder> folder = HistoryFolder::Open(true);
    if (write.prior && !folder->HoldsCopy(folder->Versions(write.slotId), write.prior->bytes)) {
      folder->Add(write.slotId, write.prior->bytes, write.prior->modified);
    }
    folder->Add(write.slotId, written, clock.UnixTime());
    DropOldVersions(*folder, write.slotId, versionsKept);
    kept = !write.priorUnreadable;
  } catch (const FatalError&) {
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

bool ReplaceMessageFile(Clock& clock, int versionsKept, char slotId, std::string_view bytes) {
  const MessageWrite write =
      versionsKept > 0 ? BeforeMessageWrite(slotId) : MessageWrite{slotId, std::nullopt, false};
  WriteFileAtomically(MessageFileName(slotId), bytes, ErrorLocation::kMessageWrite);
  return KeepVersion(clock, versionsKept, write, bytes);
}

}  // namespace wallnote
