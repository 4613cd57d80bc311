#include "web/write_board_page.h"

#include <optional>

#include "history/history_folder.h"
#include "history/version_index.h"
#include "platform/clock.h"
#include "platform/failures.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "sysop/activity_log.h"
#include "visit/file_names.h"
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

// True when the latest version holds what the message file holds.
bool IsLatest(const HistoryFolder& history, const IndexedVersion& latest, const std::string& file) {
  if (static_cast<std::size_t>(latest.size) != file.size()) return false;
  try {
    return history.Read(latest.name) == file;
  } catch (const FatalError&) {
    // Gone since the index named it: the file's own date stands.
    return false;
  }
}

void WritePage(const PagePlace& place, const BoardForPage& board, Clock& clock) {
  WritePageAt(place, FormatBoardPage(board.messages, clock.UnixTime(), board.generation));
}

LatestVersions LatestOf(const std::optional<HistoryFolder>& history) {
  return history ? ReadLatestVersions(*history) : LatestVersions{};
}

BoardForPage ReadBoard(const std::optional<HistoryFolder>& history, const LatestVersions& latest) {
  BoardForPage board;
  board.generation = latest.generation;
  for (char id : kSlotIds) {
    PageMessage message;
    message.slotId = id;
    std::int64_t modified = 0;
    if (std::optional<std::string> file =
            ReadRegularFile(MessageFileName(id), ErrorLocation::kBoardPage, &modified)) {
      message.file = std::move(*file);
      message.author = MessageAuthor(message.file);
      message.date = modified;
      const auto& last = latest.slots[static_cast<std::size_t>(SlotNumber(id) - 1)];
      if (last && IsLatest(*history, *last, message.file)) message.date = last->name.keptAt;
    }
    board.messages.push_back(std::move(message));
  }
  return board;
}

}  // namespace

BoardForPage ReadBoardForPage() {
  const std::optional<HistoryFolder> history = HistoryIfUsable();
  return ReadBoard(history, LatestOf(history));
}

std::optional<PageRefusal> WriteBoardPage(const std::string& path, Clock& clock) {
  FileLock lock(kPageLockFile, ErrorLocation::kBoardPage, kFileLockWait);
  std::variant<PagePlace, PageRefusal> place = FindPagePlace(path);
  if (auto* refusal = std::get_if<PageRefusal>(&place)) return std::move(*refusal);
  WritePage(std::get<PagePlace>(place), ReadBoardForPage(), clock);
  return std::nullopt;
}

void RefreshBoardPage(const std::string& path, Clock& clock, bool& notWrittenLogged) {
  if (path.empty()) return;
  bool written = false;
  // The page is an extra: whatever keeps it from being written, the change
  // it follows stands, and the sysop learns of it from the log.
  try {
    // Every refresh reads the history under this lock, so a page made later
    // was made from the same generation or a newer one: a page already at
    // the present generation holds all there is. One ahead of it means the
    // history went back (versions removed by hand), and is replaced.
    FileLock lock(kPageLockFile, ErrorLocation::kBoardPage, kFileLockWait);
    std::variant<PagePlace, PageRefusal> found = FindPagePlace(path);
    if (const auto* place = std::get_if<PagePlace>(&found)) {
      const std::optional<HistoryFolder> history = HistoryIfUsable();
      const LatestVersions latest = LatestOf(history);
      written = latest.generation > 0 && place->head() &&
                PageGeneration(*place->head()) == latest.generation;
      if (!written) {
        WritePage(*place, ReadBoard(history, latest), clock);
        written = true;
      }
    }
  } catch (const FatalError&) {
    // The page is optional: one that cannot be written never fails the
    // change it shows; the next change writes it again.
  } catch (const std::bad_alloc&) {
  }
  if (written || notWrittenLogged) return;
  notWrittenLogged = true;
  // The path is the sysop's setting, but the log line stays one line.
  std::string shown = path;
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 32) c = '?';
  }
  TryWriteLog(clock, "*** PAGE NOT WRITTEN: " + shown);
}

}  // namespace wallnote
