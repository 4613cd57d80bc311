#pragma once

#include <optional>
#include <string>

namespace wallnote {

// The versions kept per slot, from line 6 of wallnote.cfg: a whole number, 0
// for none. A missing or empty line, or one that is not a number or is
// negative, keeps the default.
int ParseVersionsKept(const std::optional<std::string>& line);

// Line 6 of wallnote.cfg in the current directory, for the sysop's shell
// commands, which need nothing else of it: a missing file or line keeps the
// default. A file that cannot be read throws FatalError.
int ReadVersionsKept();

}  // namespace wallnote
