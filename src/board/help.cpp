#include "board/help.h"

#include "platform/files.h"
#include "terminal/pager.h"
#include "terminal/terminal.h"
#include "visit/door.h"
#include "visit/file_names.h"

namespace wallnote {

void ShowHelp(Door& door) {
  Terminal& terminal = door.terminal;
  terminal.SendLine("Help");
  if (!FileExists(kHelpFile)) {
    terminal.SendLine("");
    terminal.SetColor(14, 0);
    terminal.SendLine("Sorry, no help is currently available.");
    return;
  }
  terminal.ClearScreen();
  terminal.SetColor(15, 0);
  PageFile(terminal, kHelpFile, true, ErrorLocation::kHelpFile);
  // Set again: the help file may carry ANSI colours of its own.
  terminal.SetColor(15, 0);
  terminal.SendText("Press any key to continue...");
  terminal.GetKey();
  terminal.SendLine("");
}

}  // namespace wallnote
