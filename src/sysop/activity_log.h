#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/appended_file.h"
#include "platform/clock.h"

namespace wallnote {

class Terminal;

// "MM-DD-YYYY @ HH:MM:SS " followed by the event text.
std::string FormatLogLine(const DateTime& when, std::string_view text);

// Appends one time-stamped line to wallnote.log, creating it when missing.
// Shows nothing; a failure is fatal. A line the log cannot take whole (a full
// disk) is left out of it, and goes to wallnote.bug when that can take it.
void WriteLog(Clock& clock, std::string_view text);

// The most a line written on the way out may take: a BBS kills a door that
// lingers after its caller has gone.
inline constexpr int kLastLogLineMs = 1000;

// Appends a line as WriteLog does, on the way out after the caller has gone:
// never fails and gives up after kLastLogLineMs, wallnote.bug included;
// false when the log did not get the line.
bool TryWriteLog(Clock& clock, std::string_view text) noexcept;

// Shows "Creating log..." and " Done!" around replacing wallnote.log with a
// log that starts with the creation line, followed by every line appended
// after keepAfter was taken (none without a mark). A line another node
// appends meanwhile is never lost: it lands in the old log before the late
// lines are copied, or in the new one.
void StartNewLog(Terminal& terminal, Clock& clock, std::optional<FileMark> keepAfter = {});

}  // namespace wallnote
