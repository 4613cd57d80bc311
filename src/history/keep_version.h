#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "history/version_kind.h"

namespace wallnote {

class Clock;

// A slot's message file as it stood before a write replaced it.
struct PriorMessage {
  std::string bytes;
  std::int64_t modified = 0;  // seconds since 1970
};

// What the history needs to know about one write of a message file.
struct MessageWrite {
  char slotId = '0';
  std::optional<PriorMessage> prior;  // nothing when there was no file
  bool priorUnreadable = false;       // there was one, and it could not be read
};

// Reads the slot's message file before it is replaced. Never fails: a file
// that cannot be read is noted, so that its history is reported as not kept.
MessageWrite BeforeMessageWrite(char slotId);

// Keeps the message file just written as the slot's next version, in
// history/. When the slot holds no copy of what the file held before, that is
// kept first, dated by its modification time, so nothing is lost at the
// first save of a board older than its history. Then the slot keeps at most
// versionsKept versions (0: nothing is kept and history/ is not touched).
// The slot's index gets the versions' lines, kind the written one's, before
// they are placed; the rest of history/ is neither listed nor read while the
// index can be trusted. A version that cannot be kept never fails the write:
// the log gets "*** HISTORY NOT KEPT: MESSAGE " and the slot id, and true
// means kept. A version too large to read (TooLargeToRead) never fails it:
// retention takes it for one with no author, and the first one a save comes
// upon is logged as "*** VERSION TOO LARGE: MESSAGE " slot " VERSION "
// number, unless tooLargeLogged says that was done this visit (it is set
// then). Run under the board lock.
bool KeepVersion(Clock& clock, int versionsKept, const MessageWrite& write,
                 std::string_view written, VersionKind kind, bool& tooLargeLogged);

// A message file's new bytes made ready before the board lock is taken:
// the file and its version are written to temporary files and synced, so
// that under the lock a save only renames them and writes its slot's index.
// Destroyed without Commit, it leaves nothing behind. A failure to write the
// file is fatal at the message-write location; one to write the version is
// only reported by Commit.
class PreparedMessage {
 public:
  PreparedMessage(char slotId, std::string_view bytes, int versionsKept);
  ~PreparedMessage();
  PreparedMessage(const PreparedMessage&) = delete;
  PreparedMessage& operator=(const PreparedMessage&) = delete;

  // Under the board lock: what ReplaceMessageFile does, with the writing
  // already done. True when the version was kept.
  bool Commit(Clock& clock, VersionKind kind, bool& tooLargeLogged);

 private:
  struct Parts;
  char slotId_;
  std::string bytes_;
  int versionsKept_;
  std::unique_ptr<Parts> parts_;
};

// The one way a message file is replaced: reads what it holds, writes bytes
// in its place atomically (a failure there is fatal at the message-write
// location), then keeps the version as KeepVersion does; a restore keeps its
// version first, so a restore killed half way never leaves a message the
// history may lose. True when the version was kept.
bool ReplaceMessageFile(Clock& clock, int versionsKept, char slotId, std::string_view bytes,
                        VersionKind kind, bool& tooLargeLogged);

}  // namespace wallnote
