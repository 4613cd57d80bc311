#include "ownership/assign_command.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ownership/assignment_table.h"
#include "platform/number_text.h"
#include "sysop/activity_log.h"
#include "terminal/key_choice.h"
#include "terminal/terminal.h"
#include "visit/board_lock.h"
#include "visit/door.h"
#include "visit/slots.h"

namespace wallnote {
namespace {

// One turn's edit right: the entry to store and how the log names it.
struct NewRight {
  Assignment entry;
  std::string description;
};

std::string TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Asks for the password twice until both agree; nothing when the first is empty.
std::optional<std::string> AskPassword(Terminal& terminal) {
  for (;;) {
    terminal.SetColor(14, 0);
    terminal.SendText("Password For Message (10 Chars Max): ");
    terminal.SetColor(15, 0);
    const std::string first = UpperCase(terminal.InputLine(10, InputMode::kMasked));
    if (first.empty()) return std::nullopt;
    terminal.SetColor(14, 0);
    terminal.SendText("          Re-enter for verification: ");
    terminal.SetColor(15, 0);
    const std::string second = UpperCase(terminal.InputLine(10, InputMode::kMasked));
    if (second == first) return first;
    terminal.SendLine("");
    terminal.SetColor(12, 0);
    terminal.SendLine("Passwords do not match. Re-enter password or press return to abort.");
    terminal.SendLine("");
  }
}

// The kind prompt and the value it needs. Nothing means the turns are over:
// Q, or an empty password, a level of 0 or an empty user name.
std::optional<NewRight> AskForRight(Terminal& terminal) {
  terminal.SendLine("");
  terminal.SetColor(11, 0);
  terminal.SendText("Assign By ");
  SendKeyChoice(terminal, "A", "nyone, ");
  SendKeyChoice(terminal, "P", "assword, ");
  SendKeyChoice(terminal, "S", "ecurity, ");
  SendKeyChoice(terminal, "U", "ser or ");
  SendKeyChoice(terminal, "Q", "uit? ");
  terminal.SetColor(13, 0);

  switch (terminal.WaitForChoice("APSUQ")) {
    case 'A':
      terminal.SendLine("Anyone");
      return NewRight{"A", "ANYONE"};
    case 'P': {
      terminal.SendLine("Password");
      terminal.SendLine("");
      std::optional<std::string> password = AskPassword(terminal);
      if (!password) return std::nullopt;
      return NewRight{"P" + *password, "PASSWORD (..........)"};
    }
    case 'S': {
      terminal.SendLine("Security Level");
      terminal.SendLine("");
      terminal.SetColor(14, 0);
      terminal.SendText("Security Level Required To Edit Message (1-255): ");
      // The line accepts only digits up to 255, so the value is whole; writing
      // it back as a number drops the leading zeros (007 is stored as 7).
      const int level = NearestInteger(ReadNumber(terminal.InputLine(255, InputMode::kDigits)));
      if (level == 0) return std::nullopt;
      const std::string value = std::to_string(level);
      return NewRight{"S" + value, "SECURITY LEVEL (" + value + ")"};
    }
    case 'U': {
      terminal.SendLine("User");
      terminal.SendLine("");
      terminal.SetColor(14, 0);
      terminal.SendText("Assign to User: ");
      terminal.SetColor(15, 0);
      const std::string typed = UpperCase(terminal.InputLine(30, InputMode::kPlain));
      if (typed.empty()) return std::nullopt;
      // A name of blanks only passes the empty test and is stored as a bare
      // "U", which names nobody: only the sysop may then edit the slot.
      const std::string name = TrimBlanks(typed);
      return NewRight{"U" + name, "USER (" + name + ")"};
    }
    default:
      terminal.SendLine("Quit");
      return std::nullopt;
  }
}

// One assignment of the command: an entry for one slot, or for all of them
// (slot 0).
struct Made {
  int slot;
  Assignment entry;
};

// The slot prompt: gives the right to every slot ("!") or to one, and logs it.
void ApplyRight(Door& door, std::vector<Made>& made, const NewRight& right) {
  Terminal& terminal = door.terminal;
  terminal.SendLine("");
  terminal.SetColor(11, 0);
  terminal.SendText("Assign ");
  SendKeyChoice(terminal, "!", "Globally or to Message ");
  SendKeyChoice(terminal, "0-9,A-Z", "? ");
  terminal.SetColor(13, 0);

  const char key = terminal.WaitForChoice("!" + std::string(kSlotIds));
  if (key == '!') {
    terminal.SendLine("Globally");
    terminal.SendLine("");
    made.push_back(Made{0, right.entry});
    terminal.SetColor(14, 0);
    terminal.SendLine("All Messages Re-Assigned. Press Q To Save.");
    WriteLog(door.clock, "*** ASSIGNED: " + right.description + " GLOBALLY");
    return;
  }
  const std::string id(1, key);
  terminal.SendLine("Message " + id);
  made.push_back(Made{SlotNumber(key), right.entry});
  terminal.SendLine("");
  terminal.SetColor(14, 0);
  terminal.SendLine("Message " + id + " Re-Assigned. Press Q To Save.");
  WriteLog(door.clock, "*** ASSIGNED: " + right.description + " MESSAGE " + id);
}

// Applies the command's assignments, in the order made, to the file as it
// stands now: slots this command did not assign keep what another node may
// have saved meanwhile. The visit's table becomes the merged file.
void SaveMerged(Door& door, const std::vector<Made>& made) {
  BoardLock lock(door, ErrorLocation::kAssignmentWrite);
  AssignmentTable merged = door.assignments;
  RereadAssignments(merged, door.clock, door.assignmentsKeptLogged);
  for (const Made& m : made) {
    if (m.slot == 0) {
      merged.entries.fill(m.entry);
    } else {
      merged.Entry(m.slot) = m.entry;
    }
  }
  SaveAssignments(door.assignments, merged);
}

// Offers to save what the turns assigned; only a yes touches the table and file.
void Finish(Door& door, const std::vector<Made>& made) {
  const bool changesMade = !made.empty();
  Terminal& terminal = door.terminal;
  terminal.SendLine("");
  terminal.SetColor(14, 0);
  if (!changesMade) {
    terminal.SendLine("No Changes Made.");
    return;
  }
  terminal.SendText("Changes Were Made. Save? ");
  if (!terminal.AskYesNo(true)) {
    WriteLog(door.clock, "*** ASSIGNED: CHANGES NOT SAVED");
    terminal.SetColor(15, 0);
    terminal.SendLine("");
    terminal.SendLine("Changes Not Saved.");
    return;
  }
  terminal.SendLine("");
  // Logged once the file is safely replaced: a save that fails must not be
  // recorded as saved.
  SaveMerged(door, made);
  WriteLog(door.clock, "*** ASSIGNED: CHANGES SAVED");
  terminal.SetColor(15, 0);
  terminal.SendLine("Changes Saved.");
}

}  // namespace

void AssignCommand(Door& door) {
  // Every completed turn counts as a change, even one that stores the text a
  // slot already had, so the sysop is always asked before anything is dropped.
  std::vector<Made> made;
  door.terminal.SendLine("Assign Messages");
  while (std::optional<NewRight> right = AskForRight(door.terminal)) {
    ApplyRight(door, made, *right);
  }
  Finish(door, made);
}

}  // namespace wallnote
