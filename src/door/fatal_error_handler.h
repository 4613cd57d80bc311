#pragma once

#include "platform/failures.h"

namespace wallnote {

class Terminal;
class Link;

// Tells the caller and the local screen what failed, appends the error line to
// wallnote.bug and closes the line. The message is the door's last words
// (no longer than kFarewellBound on a line that takes nothing). When
// wallnote.bug cannot be written either, one line on standard error says so
// (unless standard error is the caller's line). Never throws: a caller who
// has gone is passed over quietly.
void FatalErrorHandler(Terminal& terminal, Link& link, int code, ErrorLocation location) noexcept;

}  // namespace wallnote
