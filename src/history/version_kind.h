#pragma once

#include <optional>
#include <string_view>

namespace wallnote {

// What made a version, as the history's index records it: a caller's edit,
// a global edit, the sysop's initialization, the board's creation (or a
// message file written again at logon), a restore from the sysop's shell, a
// clearing of the slot. Unknown: a version the door did not see made (the
// message file a sysop edited in place, a board older than its history, a
// version file the index had no line for).
enum class VersionKind { kEdit, kGlobal, kInitialization, kCreation, kRestore, kClear, kUnknown };

// The kind's word in the index: edit, global, initialization, creation,
// restore, clear, unknown.
std::string_view VersionKindWord(VersionKind kind);

// The kind a word names, or nothing for any other word.
std::optional<VersionKind> ParseVersionKind(std::string_view word);

}  // namespace wallnote
