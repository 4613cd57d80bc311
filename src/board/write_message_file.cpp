/*
 * Builds the complete file contents in memory before ReplaceMessageFile is called, so formatting
 * is over by the time the slot's file is touched.
 */
#include "board/write_message_file.h"

#include "history/keep_version.h"
#include "visit/door.h"

namespace wallnote {

void WriteMessageFile(Door& door, const MessageRecord& message, MessageForm form,
                      VersionKind kind) {
  ReplaceMessageFile(door.clock, door.config.versionsKept, message.slotId,
                     FormatMessageFile(message, form), kind, door.versionTooLargeLogged);
}

}  // namespace wallnote
