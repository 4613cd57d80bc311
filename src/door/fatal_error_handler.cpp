#include "door/fatal_error_handler.h"

#include <unistd.h>

#include <climits>
#include <string>

#include "devices/standard_fds.h"
#include "platform/appended_file.h"
#include "platform/files.h"
#include "terminal/link.h"
#include "terminal/terminal.h"
#include "visit/file_names.h"

namespace wallnote {
namespace {

// With no wallnote.bug either, the sysop would have no trace at all: one line
// goes to standard error (the BBS's or the service manager's log), unless
// that is the caller's line, where the caller has just been told.
void ReportToStandardError(const std::string& text, const FatalError& bugFileFailure) {
  if (SameOpenFile(STDERR_FILENO, STDIN_FILENO) || SameOpenFile(STDERR_FILENO, STDOUT_FILENO)) {
    return;
  }
  char folder[PATH_MAX];
  const std::string where =
      ::getcwd(folder, sizeof folder) != nullptr ? folder : "the board folder";
  const std::string line = "wallnote: " + text + ", and " + kErrorFile + " in " + where +
                           " cannot be written either (error " +
                           std::to_string(bugFileFailure.code()) + "): the user the door runs as" +
                           " (uid " + std::to_string(::geteuid()) +
                           ") must be able to write the board folder\n";
  // One write keeps the line whole in a log that others write to as well.
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
}

}  // namespace

void FatalErrorHandler(Terminal& terminal, Link& link, int code, ErrorLocation location) noexcept {
  const std::string text = ErrorText(code, location);
  // The message waits for no stuck line, so the error line below is written.
  terminal.BeginLastWords();
  try {
    terminal.SendLine("UNEXPECTED ERROR OCCURRED! " + text);
    terminal.SendLine("");
    terminal.Flush();
  } catch (...) {
    // The caller has gone; the error line below still matters to the sysop.
  }
  try {
    AppendLine(kErrorFile, text, location);
  } catch (const FatalError& failure) {
    try {
      ReportToStandardError(text, failure);
    } catch (...) {
      // Nowhere left to report to.
    }
  } catch (...) {
    // Nowhere left to report to.
  }
  try {
    link.ClosePort();
  } catch (...) {
  }
}

}  // namespace wallnote
