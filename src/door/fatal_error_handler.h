#pragma once

#include <string>

#include "platform/failures.h"

namespace wallnote {

class Terminal;
class Link;

// "Error <code> at location <location>", each number with one blank in front.
std::string ErrorText(int code, int location);

// Tells the caller and the local screen what failed, appends the error line to
// wallnote.bug and closes the line. Never throws: a caller who has gone or an
// error file that cannot be written is passed over quietly.
void FatalErrorHandler(Terminal& terminal, Link& link, int code, ErrorLocation location) noexcept;

}  // namespace wallnote
