#pragma once

#include <string>

#include "platform/failures.h"

namespace wallnote {

class Terminal;

enum class MoreChoice { kContinue, kNonstop, kStop };

// Shows "--MORE-- [C]ontinue, [N]onstop or [S]top? ", takes C, N, S or Enter
// (C and Enter continue), then erases the prompt with 42 backspaces.
MoreChoice MorePrompt(Terminal& terminal);

// Shows a text file as stored, 22 lines a page, with the MORE prompt between
// pages (an empty line before it when blankBeforePrompt). Reads the file as it
// goes, so any length is shown in constant memory. A read failure is fatal at
// the given location.
void PageFile(Terminal& terminal, const std::string& name, bool blankBeforePrompt,
              ErrorLocation location);

}  // namespace wallnote
