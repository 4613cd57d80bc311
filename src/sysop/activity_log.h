#pragma once

#include <string>
#include <string_view>

#include "platform/clock.h"

namespace wallnote {

class Terminal;

// "MM-DD-YYYY @ HH:MM:SS " followed by the event text.
std::string FormatLogLine(const DateTime& when, std::string_view text);

// Appends one time-stamped line to wallnote.log, creating it when missing.
// Shows nothing; a failure is fatal.
void WriteLog(Clock& clock, std::string_view text);

// The most a line written on the way out may take: a BBS kills a door that
// lingers after its caller has gone.
inline constexpr int kLastLogLineMs = 1000;

// Appends a line as WriteLog does, on the way out after the caller has gone:
// never fails and gives up after kLastLogLineMs; false when nothing was
// written.
bool TryWriteLog(Clock& clock, std::string_view text) noexcept;

// Shows "Creating log..." and " Done!" around replacing wallnote.log with a
// log whose only line is the creation line.
void StartNewLog(Terminal& terminal, Clock& clock);

}  // namespace wallnote
