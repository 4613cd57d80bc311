#pragma once

#include "history/version_kind.h"
#include "visit/message_file.h"

namespace wallnote {

struct Door;

// Replaces the slot's message file atomically (a failure is fatal) and keeps
// the file written as the slot's next version in history/, made by kind, as
// many as the configuration keeps (a version that cannot be kept is only
// logged).
void WriteMessageFile(Door& door, const MessageRecord& message, MessageForm form, VersionKind kind);

}  // namespace wallnote
