#include "door/main_menu.h"

#include <string>

#include "board/colour_filters.h"
#include "board/edit_message.h"
#include "board/help.h"
#include "board/initialize.h"
#include "board/read_messages.h"
#include "board/write_refusals.h"
#include "ownership/assign_command.h"
#include "ownership/owners_listing.h"
#include "platform/files.h"
#include "sysop/log_viewer.h"
#include "terminal/key_choice.h"
#include "visit/door.h"

namespace wallnote {
namespace {

// A command at the prompt: its key, the rest of its word in the built-in menu
// (nothing for a key the menu does not list), whether only the sysop may run
// it, what it runs, and whether the caller leaves the menu after it.
struct MenuCommand {
  char key;
  const char* text;
  bool sysopOnly;
  void (*run)(Door&);
  bool leaves = false;
};

void NewPrompt(Door& door) { door.terminal.SendLine(""); }

void ListCommands(Door& door) {
  door.terminal.SendLine("Available Commands");
  door.terminal.SendLine("");
  ShowMainMenu(door);
}

void SayQuit(Door& door) { door.terminal.SendLine("Quit from Wallnote"); }

// The built-in menu lists the rows that have a text, in this order; Q's text
// ends with the BBS's name.
// The sysop's commands that write on the wall refuse a sysop the ban list
// names (a door-server sysop whose whole BBS is banned), as E does.
void AssignUnlessBanned(Door& door) {
  if (!RefuseBannedCaller(door)) AssignCommand(door);
}
void InitializeUnlessBanned(Door& door) {
  if (!RefuseBannedCaller(door)) InitializeCommand(door);
}

constexpr MenuCommand kCommands[] = {
    {'A', "ssign Message", true, AssignUnlessBanned},
    {'E', "dit Message", false, EditMessage},
    {'H', "elp With Wallnote", false, ShowHelp},
    {'I', "nitialize Messages", true, InitializeUnlessBanned},
    {'L', "og of Wallnote Activity", true, ViewLog},
    {'Q', "uit to ", false, SayQuit, true},
    {'R', "ead Messages", false, ReadMessages},
    {'S', "how Message Owners", false, ShowOwners},
    {'V', "iew Color Filters", false, ViewFilters},
    {'?', nullptr, false, ListCommands},
    {'\r', nullptr, false, NewPrompt},
};

void ShowBuiltInMenu(Door& door) {
  Terminal& t = door.terminal;
  t.SetColor(12, 0);
  t.CenterLine(std::string(kProgName) + " Available Commands");
  t.SetColor(14, 0);
  t.CenterLine(std::string(33, '\xCD'));
  for (const MenuCommand& command : kCommands) {
    if (command.text == nullptr || (command.sysopOnly && !door.caller.isSysop)) continue;
    std::string text = command.text;
    if (command.key == 'Q') text += door.caller.bbsName;
    SendKeyChoice(t, std::string_view(&command.key, 1), text, std::string(24, ' ') + "[");
    t.SendLine("");
  }
}

// The prompt's list of keys is its own text: it leaves out V, and a new
// command's key joins it only when callers should see it.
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

const MenuCommand* CommandFor(char key) {
  for (const MenuCommand& command : kCommands) {
    if (command.key == key) return &command;
  }
  return nullptr;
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
  // Every row's key is awaited, the sysop's included: anyone else who presses
  // one hears the bell as for a key of no row, and the prompt stays as it is.
  std::string keys;
  for (const MenuCommand& command : kCommands) keys += command.key;
  ShowMainMenu(door);
  ShowPrompt(door);
  for (;;) {
    const MenuCommand* command = CommandFor(door.terminal.WaitForChoice(keys));
    if (command == nullptr || (command->sysopOnly && !door.caller.isSysop)) {
      door.terminal.SendText("\a");
      continue;
    }
    command->run(door);
    if (command->leaves) return;
    ShowPrompt(door);
  }
}

}  // namespace wallnote
