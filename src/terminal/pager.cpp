#include "terminal/pager.h"

#include <string_view>

#include "platform/files.h"
#include "terminal/terminal.h"

namespace wallnote {
namespace {

constexpr std::string_view kMorePrompt = "--MORE-- [C]ontinue, [N]onstop or [S]top? ";
constexpr int kPageLines = 22;

}  // namespace

MoreChoice MorePrompt(Terminal& terminal) {
  terminal.SendText(kMorePrompt);
  char key = terminal.WaitForChoice("CNS\r");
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
              ErrorLocation location) {
  LineReader reader(name, location);
  bool nonstop = false;
  std::string line;
  for (;;) {
    for (int shown = 0; shown < kPageLines && reader.Next(line); ++shown) terminal.SendLine(line);
    if (reader.AtEnd()) return;
    if (nonstop) continue;
    if (blankBeforePrompt) terminal.SendLine("");
    MoreChoice choice = MorePrompt(terminal);
    if (choice == MoreChoice::kStop) return;
    if (choice == MoreChoice::kNonstop) nonstop = true;
  }
}

}  // namespace wallnote
