/*
 * Settles the caller's charset in two stages, each with its own time limit, so a silent terminal
 * costs at most two waits. A decisive terminal type ends the search; otherwise the column reported
 * after the probe decides.
 */
#include "terminal/charset_detection.h"

#include <array>
#include <string>

#include "platform/number_text.h"

namespace wallnote {

std::optional<CallerCharset> CharsetOfTerminalType(std::string_view type) {
  static constexpr std::array<std::string_view, 5> kCp437Terminals = {"ANSI", "ANSI-BBS", "PCANSI",
                                                                      "SYNCTERM", "NETRUNNER"};
  // The table is in capitals, so a new entry must be too or it never matches.
  const std::string name = UpperCase(type);
  if (name.find("437") != std::string::npos) return CallerCharset::kCp437;
  // Whole names must match here, so "ansi-mono" stays undecided.
  for (std::string_view known : kCp437Terminals) {
    if (name == known) return CallerCharset::kCp437;
  }
  return std::nullopt;
}

CallerCharset CharsetOfProbeColumn(int column) {
  return column == 2 ? CallerCharset::kUtf8 : CallerCharset::kCp437;
}

CallerCharset DetectCallerCharset(Terminal& terminal, const Link& link, Clock& clock, bool ansi) {
  terminal.AwaitCaller(clock, clock.SteadyMs() + kCharsetAnswerMs,
                       [&] { return !link.TerminalType().awaited; });
  if (const std::optional<CallerCharset> named = CharsetOfTerminalType(link.TerminalType().type)) {
    return *named;
  }
  // Only an ANSI terminal answers the cursor request; any other would show
  // its bytes.
  if (!ansi) return CallerCharset::kCp437;
  // Comes before the probe is sent, so that the terminal already expects the report when it
  // arrives.
  terminal.AwaitCursorReport();
  terminal.SendToCallerOnly(kCharsetProbe);
  std::optional<int> column;
  // The condition stores the column as it tests for it; on a timeout column stays empty.
  terminal.AwaitCaller(clock, clock.SteadyMs() + kCharsetAnswerMs, [&] {
    column = terminal.TakeReportedColumn();
    return column.has_value();
  });
  return column ? CharsetOfProbeColumn(*column) : CallerCharset::kCp437;
}

}  // namespace wallnote
