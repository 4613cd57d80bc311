#include "sysop/activity_log.h"

#include <cstdio>

#include "platform/files.h"
#include "terminal/terminal.h"
#include "visit/file_names.h"

namespace wallnote {

std::string FormatLogLine(const DateTime& when, std::string_view text) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%02d-%02d-%04d @ %02d:%02d:%02d ", when.month % 100,
                when.day % 100, when.year % 10000, when.hour % 100, when.minute % 100,
                when.second % 100);
  std::string line = stamp;
  line += text;
  return line;
}

void WriteLog(Clock& clock, std::string_view text) {
  const std::string line = FormatLogLine(clock.Now(), text);
  try {
    AppendLine(kLogFile, line, ErrorLocation::kLogWrite);
  } catch (const FatalError&) {
    // The line the log could not take is kept where the sysop looks next.
    TryAppendLine(kErrorFile, line, kLastLogLineMs);
    throw;
  }
}

bool TryWriteLog(Clock& clock, std::string_view text) noexcept {
  try {
    const std::string line = FormatLogLine(clock.Now(), text);
    const std::int64_t startMs = clock.SteadyMs();
    if (TryAppendLine(kLogFile, line, kLastLogLineMs)) return true;
    const std::int64_t leftMs = kLastLogLineMs - (clock.SteadyMs() - startMs);
    if (leftMs > 0) TryAppendLine(kErrorFile, line, static_cast<int>(leftMs));
    return false;
  } catch (...) {
    // Out of memory for the line: the visit is over, and the line is passed over.
    return false;
  }
}

void StartNewLog(Terminal& terminal, Clock& clock, std::optional<FileMark> keepAfter) {
  terminal.SendText("Creating log...");
  std::string line = FormatLogLine(clock.Now(), "*** NEW LOG CREATED");
  line += "\r\n";
  ReplaceAppendedFile(kLogFile, line, keepAfter, ErrorLocation::kLogWrite);
  terminal.SendLine(" Done!");
}

}  // namespace wallnote
