#include "door/fatal_error_handler.h"

#include "platform/files.h"
#include "terminal/link.h"
#include "terminal/terminal.h"
#include "visit/file_names.h"

namespace wallnote {

void FatalErrorHandler(Terminal& terminal, Link& link, int code, ErrorLocation location) noexcept {
  const std::string text = ErrorText(code, location);
  try {
    terminal.SendLine("UNEXPECTED ERROR OCCURRED! " + text);
    terminal.SendLine("");
    terminal.Flush();
  } catch (...) {
    // The caller has gone; the error line below still matters to the sysop.
  }
  try {
    AppendLine(kErrorFile, text, location);
  } catch (...) {
    // Nowhere left to report to.
  }
  try {
    link.ClosePort();
  } catch (...) {
  }
}

}  // namespace wallnote
