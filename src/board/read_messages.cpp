#include "board/read_messages.h"

#include <string>

#include "platform/files.h"
#include "terminal/key_choice.h"
#include "terminal/pager.h"
#include "terminal/pipe_colours.h"
#include "terminal/terminal.h"
#include "visit/door.h"
#include "visit/slots.h"

namespace wallnote {
void ShowMessage(Terminal& terminal, char id) {
  // Never through a link: a message file linked to a private file would show
  // that file to every caller.
  LineReader reader(MessageFileName(id), ErrorLocation::kMessageRead, Links::kRefused);
  LineRenderer renderer(terminal);
  std::string piece;
  bool lineEnds = false;
  while (reader.NextPiece(piece, lineEnds)) renderer.Render(piece, lineEnds);
}

void ReadMessages(Door& door) {
  Terminal& t = door.terminal;
  t.SendLine("Read Messages");
  t.SendLine("");
  t.SetColor(11, 0);
  t.SendText("Read ");
  SendKeyChoice(t, "!", "All, ");
  SendKeyChoice(t, ".", "Nonstop or ");
  SendKeyChoice(t, "0-9,A-Z", " to Read? ");
  t.SetColor(13, 0);

  // Enter is not among the choices: the command always reads something.
  const char key = t.WaitForChoice(std::string("!.") + std::string(kSlotIds));
  if (SlotNumber(key) != 0) {
    t.SendLine(std::string("Read Message ") + key);
    ShowMessage(t, key);
    return;
  }
  const bool pausing = key == '!';
  t.SendLine(pausing ? "Read All" : "Read Nonstop");
  for (char id : kSlotIds) {
    ShowMessage(t, id);
    if (pausing && AskStopOrContinue(t)) return;
  }
}

}  // namespace wallnote
