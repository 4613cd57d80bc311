#include "ownership/owners_listing.h"

#include <string>
#include <string_view>

#include "ownership/assignment_table.h"
#include "platform/number_text.h"
#include "terminal/pager.h"
#include "terminal/terminal.h"
#include "visit/door.h"
#include "visit/slots.h"

namespace wallnote {
namespace {

constexpr int kSlotsPerPage = 18;
// Both fillers put the password and the level in column 68: "MESSAGE x MAY BE
// EDITED BY: " is 28 columns, then "PASSWORD" + 21 blanks + "PASSWORD: " or
// "SECURITY LEVEL" + 18 blanks + "LEVEL: " make 39 more.
constexpr int kPasswordFill = 21;
constexpr int kLevelFill = 18;

// The rest of a slot's line after " MAY BE EDITED BY: ", line end included.
void ShowRight(Terminal& terminal, std::string_view entry, bool isSysop) {
  const std::string_view value = ValueOf(entry);
  switch (KindOf(entry)) {
    case AssignmentKind::kAnyone:
      terminal.SetColor(13, 0);
      terminal.SendLine("ANYONE");
      return;
    case AssignmentKind::kUser:
      terminal.SetColor(14, 0);
      terminal.SendLine(UpperCase(value));
      return;
    case AssignmentKind::kPassword:
      terminal.SetColor(12, 0);
      terminal.SendText("PASSWORD" + std::string(kPasswordFill, ' '));
      terminal.SetColor(11, 0);
      terminal.SendText("PASSWORD: ");
      terminal.SetColor(15, 0);
      // Ten dots whatever the length, so the listing gives away nothing.
      terminal.SendLine(isSysop ? UpperCase(value) : "..........");
      return;
    case AssignmentKind::kSecurityLevel:
      terminal.SetColor(10, 0);
      terminal.SendText("SECURITY LEVEL");
      if (isSysop) {
        terminal.SetColor(11, 0);
        terminal.SendText(std::string(kLevelFill, ' ') + "LEVEL: ");
        terminal.SetColor(15, 0);
        terminal.SendText(value);
      }
      terminal.SendLine("");
      return;
  }
}

}  // namespace

void ShowOwners(Door& door) {
  Terminal& terminal = door.terminal;
  bool nonstop = false;
  terminal.SendLine("Show Message Owners");
  // As the file stands now: another node may have assigned slots since logon.
  RereadAssignments(door.assignments, door.clock, door.assignmentsKeptLogged);
  terminal.ClearScreen();
  terminal.SetColor(10, 0);
  terminal.CenterLine("WALLNOTE MESSAGE OWNERS");
  terminal.SetColor(12, 0);
  terminal.CenterLine(std::string(24, '\xCD'));
  terminal.SendLine("");

  for (int n = 1; n <= kSlotCount; ++n) {
    terminal.SetColor(11, 0);
    terminal.SendText("MESSAGE ");
    terminal.SetColor(15, 0);
    terminal.SendText(std::string(1, SlotId(n)));
    terminal.SetColor(11, 0);
    terminal.SendText(" MAY BE EDITED BY: ");
    ShowRight(terminal, door.assignments.Entry(n), door.caller.isSysop);

    // The last slot needs no pause: the listing simply ends there.
    if (n % kSlotsPerPage == 0 && n != kSlotCount && !nonstop) {
      MoreChoice choice = MorePrompt(terminal);
      if (choice == MoreChoice::kStop) return;
      if (choice == MoreChoice::kNonstop) nonstop = true;
    }
  }
}

}  // namespace wallnote
