/*
 * Shows a text file a page at a time and asks for a key between pages. PageFile owns the reader
 * and counts lines, SendNextLine forwards one line from that reader to the terminal, and
 * MorePrompt turns a key into the choice that PageFile acts on. AskStopOrContinue is a separate
 * prompt that the paging loop does not use.
 */
#include "terminal/pager.h"

#include <string_view>

#include "platform/files.h"
#include "terminal/terminal.h"

namespace wallnote {
namespace {

constexpr std::string_view kMorePrompt = "--MORE-- [C]ontinue, [N]onstop or [S]top? ";
constexpr int kPageLines = 22;

// Sends the reader's next line, piece by piece; false when none is left.
bool SendNextLine(Terminal& terminal, LineReader& reader) {
  std::string piece;
  bool lineEnds = false;
  if (!reader.NextPiece(piece, lineEnds)) return false;
  while (!lineEnds) {
    terminal.SendText(piece);
    reader.NextPiece(piece, lineEnds);
  }
  terminal.SendLine(piece);
  return true;
}

}  // namespace

MoreChoice MorePrompt(Terminal& terminal) {
  terminal.SendText(kMorePrompt);
  char key = terminal.WaitForChoice("CNS\r");
  // One backspace for each byte matches one column only while the prompt is plain ASCII and
  // WaitForChoice echoes nothing.
  for (std::size_t i = 0; i < kMorePrompt.size(); ++i) terminal.Backspace();
  if (key == 'S') return MoreChoice::kStop;
  if (key == 'N') return MoreChoice::kNonstop;
  return MoreChoice::kContinue;
}

bool AskStopOrContinue(Terminal& terminal) {
  terminal.SendLine("");
  terminal.SetColor(15, 0);
  terminal.SendText("Press S to stop or any other key to continue...");
  const std::string key = terminal.GetKey();
  terminal.SendLine("");
  return key == "S" || key == "s";
}

void PageFile(Terminal& terminal, const std::string& name, bool blankBeforePrompt,
              ErrorLocation location, Links links) {
  LineReader reader(name, location, links);
  bool nonstop = false;
  for (;;) {
    int shown = 0;
    while (shown < kPageLines && SendNextLine(terminal, reader)) ++shown;
    // Tested before the prompt, so an empty file or one of exactly 22 lines ends without asking.
    if (reader.AtEnd()) return;
    if (nonstop) continue;
    if (blankBeforePrompt) terminal.SendLine("");
    MoreChoice choice = MorePrompt(terminal);
    if (choice == MoreChoice::kStop) return;
    if (choice == MoreChoice::kNonstop) nonstop = true;
  }
}

}  // namespace wallnote
