#include "door/main_menu.h"

#include <string>

#include "board/colour_filters.h"
#include "board/edit_message.h"
#include "board/initialize.h"
#include "board/read_messages.h"
#include "ownership/assign_command.h"
#include "ownership/owners_listing.h"
#include "platform/files.h"
#include "sysop/help.h"
#include "sysop/log_viewer.h"
#include "terminal/key_choice.h"
#include "visit/door.h"

namespace wallnote {
namespace {

struct MenuLine {
  char key;
  const char* text;
  bool sysopOnly;
};

constexpr MenuLine kMenu[] = {
    {'A', "ssign Message", true},           {'E', "dit Message", false},
    {'H', "elp With Wallnote", false},      {'I', "nitialize Messages", true},
    {'L', "og of Wallnote Activity", true}, {'Q', "uit to ", false},
    {'R', "ead Messages", false},           {'S', "how Message Owners", false},
    {'V', "iew Color Filters", false},
};

void ShowBuiltInMenu(Door& door) {
  Terminal& t = door.terminal;
  t.SetColor(12, 0);
  t.CenterLine(std::string(kProgName) + " Available Commands");
  t.SetColor(14, 0);
  t.CenterLine(std::string(33, '\xCD'));
  for (const MenuLine& line : kMenu) {
    if (line.sysopOnly && !door.caller.isSysop) continue;
    std::string text = line.text;
    if (line.key == 'Q') text += door.caller.bbsName;
    SendKeyChoice(t, std::string_view(&line.key, 1), text, std::string(24, ' ') + "[");
    t.SendLine("");
  }
}

void ShowPrompt(Door& door) {
  Terminal& t = door.terminal;
  t.SendLine("");
  t.SetColor(10, 0);
  t.SendText("Your Selection ");
  t.SetColor(15, 0);
  t.SendText(door.caller.isSysop ? "(A,E,H,I,L,Q,R,S,? for Commands) "
                                 : "(E,H,Q,R,S,? for Commands) ");
  t.SetColor(9, 0);
  t.SendText("-");
  t.SetColor(11, 0);
  t.SendText("=");
  t.SetColor(14, 0);
  t.SendText("]");
  t.SetColor(12, 0);
  t.SendText("* ");
  t.SetColor(13, 0);
}

// What follows a key at the prompt: a fresh prompt after a command, the next
// key after a refused one (the prompt stays as it is), or the way out.
enum class Outcome { kPromptAgain, kNextKey, kQuit };

Outcome Dispatch(Door& door, char key) {
  Terminal& t = door.terminal;
  const bool sysop = door.caller.isSysop;
  switch (key) {
    case '\r':
      t.SendLine("");
      return Outcome::kPromptAgain;
    case '?':
      t.SendLine("Available Commands");
      t.SendLine("");
      ShowMainMenu(door);
      return Outcome::kPromptAgain;
    case 'Q':
      t.SendLine("Quit from Wallnote");
      return Outcome::kQuit;
    case 'H':
      ShowHelp(door);
      return Outcome::kPromptAgain;
    case 'R':
      ReadMessages(door);
      return Outcome::kPromptAgain;
    case 'S':
      ShowOwners(door);
      return Outcome::kPromptAgain;
    case 'E':
      EditMessage(door);
      return Outcome::kPromptAgain;
    case 'V':
      ViewFilters(door);
      return Outcome::kPromptAgain;
    case 'A':
    case 'I':
    case 'L':
      // Only the sysop may run these; anyone else hears the bell.
      if (!sysop) break;
      if (key == 'A') AssignCommand(door);
      if (key == 'I') InitializeCommand(door);
      if (key == 'L') ViewLog(door);
      return Outcome::kPromptAgain;
    default:
      break;
  }
  t.SendText("\a");
  return Outcome::kNextKey;
}

}  // namespace

void ShowMainMenu(Door& door) {
  if (FileExists("menu.asc") && FileExists("menu.ans")) {
    door.terminal.DisplayFile("menu");
  } else {
    ShowBuiltInMenu(door);
  }
}

void RunMainMenu(Door& door) {
  ShowMainMenu(door);
  ShowPrompt(door);
  for (;;) {
    // WaitForChoice rings the bell for every key outside the set, and the
    // prompt stays as it is.
    const char key = door.terminal.WaitForChoice("AEHILQRSV?\r");
    switch (Dispatch(door, key)) {
      case Outcome::kQuit:
        return;
      case Outcome::kPromptAgain:
        ShowPrompt(door);
        break;
      case Outcome::kNextKey:
        break;
    }
  }
}

}  // namespace wallnote
