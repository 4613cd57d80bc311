#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "visit/ban_list.h"

namespace wallnote {

// wallnote.ban as the sysop's shell commands change it: one entry set or
// taken off, every other line, comment and blank kept byte for byte.

// An entry as the sysop names it (in code page 437), read as a line of
// wallnote.ban reads it; nothing when it would not read back whole as that
// entry: empty, or holding a "#", an " until " or a control byte.
std::optional<BanEntry> BanEntryNamed(std::string_view who);

// True when both entries name the same callers: the same tag in any letter
// case, the same address or range by value, or names that fold alike.
bool SameBanEntry(const BanEntry& a, const BanEntry& b);

// A changed wallnote.ban, and how many of its lines named the entry.
struct BanFileChange {
  std::string file;
  int named = 0;
};

// The file (its bytes, or empty when there is none) with the entry banned
// until the end of until, or for good without it. Every line that names the
// entry gets the new date, keeping its own spelling, blanks and comment;
// when none does, the entry is added as a line at the end of the text (before
// a Ctrl-Z), with the file's line ends and in its own charset.
BanFileChange WithBan(std::string_view file, const BanEntry& entry,
                      const std::optional<BanDate>& until);

// The file without the lines that name the entry.
BanFileChange WithoutBan(std::string_view file, const BanEntry& entry);

}  // namespace wallnote
