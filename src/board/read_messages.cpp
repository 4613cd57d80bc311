#include "board/read_messages.h"

#include <string>

#include "board/slots.h"
#include "door/door.h"
#include "platform/files.h"
#include "terminal/pipe_colours.h"
#include "terminal/terminal.h"

namespace wallnote {
namespace {

// One piece of a prompt: a text in its colour.
struct Piece {
  int fg, bg;
  const char* text;
};

constexpr Piece kReadPrompt[] = {
    {11, 0, "Read "},       {10, 0, "["}, {15, 1, "!"},       {10, 0, "]"},
    {11, 0, "All, "},       {10, 0, "["}, {15, 1, "."},       {10, 0, "]"},
    {11, 0, "Nonstop or "}, {10, 0, "["}, {15, 1, "0-9,A-Z"}, {10, 0, "]"},
    {11, 0, " to Read? "},
};

}  // namespace

void ShowMessage(Terminal& terminal, char id) {
  LineReader reader(MessageFileName(id), ErrorLocation::kMessageRead);
  std::string line;
  while (reader.Next(line)) RenderLine(terminal, line);
}

void ReadMessages(Door& door) {
  Terminal& t = door.terminal;
  t.SendLine("Read Messages");
  t.SendLine("");
  for (const Piece& piece : kReadPrompt) {
    t.SetColor(piece.fg, piece.bg);
    t.SendText(piece.text);
  }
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
    if (!pausing) continue;
    t.SendLine("");
    t.SetColor(15, 0);
    t.SendText("Press S to stop or any other key to continue...");
    std::string answer = t.GetKey();
    t.SendLine("");
    if (answer == "S" || answer == "s") return;
  }
}

}  // namespace wallnote
