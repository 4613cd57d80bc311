#include "web/write_board_page.h"

#include <optional>

#include "history/history_folder.h"
#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/failures.h"
#include "platform/files.h"
#include "visit/message_file.h"
#include "visit/slots.h"

namespace wallnote {

namespace {

std::optional<HistoryFolder> HistoryIfUsable() {
  try {
    return HistoryFolder::Open(false);
  } catch (const FatalError&) {
    // A history folder the door does not use dates nothing.
    return std::nullopt;
  }
}

}  // namespace

std::vector<PageMessage> ReadBoardForPage() {
  const std::optional<HistoryFolder> history = HistoryIfUsable();
  std::vector<PageMessage> messages;
  for (char id : kSlotIds) {
    PageMessage message;
    message.slotId = id;
    std::int64_t modified = 0;
    if (std::optional<std::string> file =
            ReadRegularFile(MessageFileName(id), ErrorLocation::kBoardPage, &modified)) {
      message.file = std::move(*file);
      message.author = MessageAuthor(message.file);
      message.date = modified;
      if (history) {
        const std::vector<VersionName> versions = history->Versions(id);
        // The last version dates the message when it is the message.
        if (!versions.empty() && history->Read(versions.back()) == message.file) {
          message.date = versions.back().keptAt;
        }
      }
    }
    messages.push_back(std::move(message));
  }
  return messages;
}

void WriteBoardPage(const std::string& path, Clock& clock) {
  const std::string page = FormatBoardPage(ReadBoardForPage(), clock.UnixTime());
  WriteFileAtomically(path, page, ErrorLocation::kBoardPage);
}

void RefreshBoardPage(const std::string& path, Clock& clock) {
  if (path.empty()) return;
  try {
    WriteBoardPage(path, clock);
  } catch (const FatalError&) {
  } catch (const std::bad_alloc&) {
  }
}

}  // namespace wallnote
