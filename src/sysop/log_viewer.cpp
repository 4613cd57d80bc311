#include "sysop/log_viewer.h"

#include "platform/files.h"
#include "sysop/activity_log.h"
#include "terminal/pager.h"
#include "terminal/terminal.h"
#include "visit/board_lock.h"
#include "visit/door.h"
#include "visit/file_names.h"

namespace wallnote {
namespace {

// Asked after every viewing: a reset belongs to having just read the log.
// The new log keeps every line appended since viewStart, the moment the view
// began: lines other nodes wrote while the sysop read are not lost unseen.
void AskToResetLog(Door& door, const FileMark& viewStart) {
  Terminal& terminal = door.terminal;
  terminal.SendLine("");
  terminal.SetColor(14, 0);
  terminal.SendText("Reset log? ");
  if (!terminal.AskYesNo(false)) return;
  terminal.SendLine("");
  terminal.SetColor(14, 0);
  BoardLock lock(door, ErrorLocation::kLogWrite);
  StartNewLog(terminal, door.clock, viewStart);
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
  // No mark (the log vanished in between) keeps the whole log at a reset.
  const FileMark viewStart = MarkFile(kLogFile).value_or(FileMark{});
  PageFile(terminal, kLogFile, false, ErrorLocation::kLogRead, Links::kRefused);
  terminal.SendLine("");
  terminal.SetColor(15, 0);
  terminal.SendText("Press any key to continue...");
  terminal.GetKey();
  terminal.SendLine("");
  AskToResetLog(door, viewStart);
}

}  // namespace wallnote
