#pragma once

#include <string>

#include "platform/failures.h"
#include "platform/files.h"

namespace wallnote {

class Terminal;

enum class MoreChoice { kContinue, kNonstop, kStop };

// Shows "--MORE-- [C]ontinue, [N]onstop or [S]top? ", takes C, N, S or Enter
// (C and Enter continue), then erases the prompt with 42 backspaces.
MoreChoice MorePrompt(Terminal& terminal);

// Between two pieces of output: an empty line, then "Press S to stop or any
// other key to continue..." in bright white, a key and a line end. True when
// the key was S (in either case).
bool AskStopOrContinue(Terminal& terminal);

// Shows a text file as stored, 22 lines a page, with the MORE prompt between
// pages (an empty line before it when blankBeforePrompt). Reads the file as it
// goes and sends long lines in pieces, so any file is shown in constant
// memory. A read failure is fatal at the given location.
void PageFile(Terminal& terminal, const std::string& name, bool blankBeforePrompt,
              ErrorLocation location, Links links = Links::kFollowed);

}  // namespace wallnote
