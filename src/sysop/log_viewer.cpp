#include "sysop/log_viewer.h"

#include "platform/files.h"
#include "sysop/activity_log.h"
#include "terminal/pager.h"
#include "terminal/terminal.h"
#include "visit/door.h"
#include "visit/file_names.h"

namespace wallnote {
namespace {

// Asked after every viewing: a reset belongs to having just read the log.
void AskToResetLog(Door& door) {
  Terminal& terminal = door.terminal;
  terminal.SendLine("");
  terminal.SetColor(14, 0);
  terminal.SendText("Reset log? ");
  if (!terminal.AskYesNo(false)) return;
  terminal.SendLine("");
  terminal.SetColor(14, 0);
  StartNewLog(terminal, door.clock);
}

}  // namespace

void ViewLog(Door& door) {
  Terminal& terminal = door.terminal;
  terminal.SendLine("View Log");
  if (!FileExists(kLogFile)) {
    terminal.SendLine("");
    terminal.SetColor(14, 0);
    terminal.SendLine("Sorry, no log available.");
    return;
  }
  terminal.ClearScreen();
  terminal.SetColor(15, 0);
  // The pager reads the log as it shows it, so a log that has grown for years
  // costs no more memory than one page.
  PageFile(terminal, kLogFile, false, ErrorLocation::kLogRead, Links::kRefused);
  terminal.SendLine("");
  terminal.SetColor(15, 0);
  terminal.SendText("Press any key to continue...");
  terminal.GetKey();
  terminal.SendLine("");
  AskToResetLog(door);
}

}  // namespace wallnote
