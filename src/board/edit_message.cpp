#include "board/edit_message.h"

#include <string>

#include "board/colouring_step.h"
#include "board/global_edit.h"
#include "board/write_refusals.h"
#include "history/keep_version.h"
#include "ownership/assignment_table.h"
#include "sysop/activity_log.h"
#include "terminal/terminal.h"
#include "visit/board_lock.h"
#include "visit/door.h"
#include "visit/message_file.h"
#include "visit/slots.h"
#include "visit/stored_text.h"
#include "web/write_board_page.h"

namespace wallnote {
namespace {

constexpr int kMaxLineLength = 78;
constexpr int kMaxPasswordLength = 10;

// Shows the slot prompt and returns the upper-cased answer: a slot id, '!'
// (the sysop only) or CR.
char AskForSlot(Door& door) {
  Terminal& t = door.terminal;
  const bool sysop = door.caller.isSysop;
  t.SetColor(11, 0);
  t.SendText(sysop ? "Message To Edit (0-9,A-Z) or (!)Global: " : "Message To Edit (0-9,A-Z): ");
  t.SetColor(13, 0);
  // For anyone but the sysop "!" is just another refused key.
  return t.WaitForChoice(std::string(kSlotIds) + (sysop ? "!\r" : "\r"));
}

// The refusal line of an entry's kind, in light red, as the slot prompt
// words it.
void ShowRefusal(Terminal& t, const Assignment& entry) {
  t.SetColor(12, 0);
  switch (KindOf(entry)) {
    case AssignmentKind::kUser:
      t.SendText("Sorry. Only ");
      t.SetColor(14, 0);
      t.SendText(ValueOf(entry));
      t.SetColor(12, 0);
      t.SendLine(" May Edit This Message.");
      return;
    case AssignmentKind::kPassword:
      t.SendLine("Sorry, Password Is Incorrect.");
      return;
    case AssignmentKind::kSecurityLevel:
    case AssignmentKind::kAnyone:
      t.SendLine("Sorry, Higher Access Is Required To Edit This Message.");
      return;
  }
}

// Runs the slot's edit right for a caller who is not the sysop, on the entry
// as wallnote.asn holds it now, with its prompt and refusal texts; true when
// the caller may go on to the editor. typedPassword keeps what was typed for
// a password entry, for the checks that follow.
bool PassesEditRight(Door& door, int slot, std::string& typedPassword) {
  Terminal& t = door.terminal;
  RereadAssignments(door.assignments, door.clock, door.assignmentsKeptLogged);
  const Assignment& entry = door.assignments.Entry(slot);
  switch (KindOf(entry)) {
    case AssignmentKind::kUser:
      if (MayEdit(door.assignments, slot, door.caller, "")) return true;
      t.SendLine("");
      break;
    case AssignmentKind::kPassword:
      t.SendLine("");
      t.SetColor(10, 0);
      t.SendText("Enter Password Required To Edit This Message: ");
      t.SetColor(15, 0);
      // One attempt per command.
      typedPassword = t.InputLine(kMaxPasswordLength, InputMode::kMasked);
      if (MayEdit(door.assignments, slot, door.caller, typedPassword)) return true;
      t.SendLine("");
      break;
    case AssignmentKind::kSecurityLevel:
      t.SendLine("");
      if (MayEdit(door.assignments, slot, door.caller, "")) return true;
      break;
    case AssignmentKind::kAnyone:
      return true;
  }
  ShowRefusal(t, entry);
  return false;
}

// The edit right once more, on the entry as wallnote.asn holds it now (another
// node may have changed it since the slot was chosen), with the password
// typed at the start. True for the sysop.
bool StillMayEdit(Door& door, int slot, const std::string& typedPassword) {
  if (door.caller.isSysop) return true;
  RereadAssignments(door.assignments, door.clock, door.assignmentsKeptLogged);
  return MayEdit(door.assignments, slot, door.caller, typedPassword);
}

// A refusal after the editor: a line end (which ends a "Saving Message"
// line), then the refusal line of the entry's kind; nothing is asked again.
void RefuseAfterEditing(Door& door, int slot) {
  door.terminal.SendLine("");
  ShowRefusal(door.terminal, door.assignments.Entry(slot));
}

// Shows the hints and the ruler, then reads lines into door.messageLines
// until an empty line or maxLines of them. What the caller sends ahead while
// a line is typed (a pasted text of several lines) is the next lines' text:
// only the first line drops type-ahead.
void CollectLines(Door& door) {
  Terminal& t = door.terminal;
  const int maxLines = door.config.maxLines;
  t.SendLine("");
  t.SetColor(14, 0);
  t.CenterLine("Enter Your Message Now. You May Use Up To " + std::to_string(maxLines) +
               " Line(s).");
  t.CenterLine("Maximum 78 Characters Each Line. Press Return On A Blank Line To End.");
  t.CenterLine("MCI Pipe Colors (|00-|23) are allowed, but will count as 3 characters.");
  // The ruler starts one column in, over the ":" prompt, so its last dot
  // stands over the 78th character of a line.
  t.SendText(" ");
  for (char digit = '1'; digit <= '7'; ++digit) {
    t.SetColor(9, 0);
    t.SendText("....");
    t.SetColor(11, 0);
    t.SendText(":");
    t.SetColor(9, 0);
    t.SendText("....");
    t.SetColor(15, 0);
    t.SendText(std::string(1, digit));
  }
  t.SetColor(9, 0);
  t.SendText("....");
  t.SetColor(11, 0);
  t.SendText(":");
  t.SetColor(9, 0);
  t.SendLine("...");

  door.messageLines.clear();
  while (static_cast<int>(door.messageLines.size()) < maxLines) {
    t.SetColor(13, 0);
    t.SendText(":");
    t.SetColor(15, 0);
    const TypeAhead typeAhead = door.messageLines.empty() ? TypeAhead::kDrop : TypeAhead::kKeep;
    std::string line = t.InputLine(kMaxLineLength, InputMode::kPlain, typeAhead);
    if (line.empty()) return;
    door.messageLines.push_back(std::move(line));
  }
}

// Writes the slot's message file with the lines as coloured, under the board
// lock and only if the edit right, read again there, still allows it; the
// EDITED line is logged once the file is written, and never for a caller
// the ban list or the limit on saves refuses.
enum class SlotWrite { kWritten, kRightRefused, kRefused };
SlotWrite WriteEditedSlot(Door& door, char slotId, const std::string& typedPassword,
                          const std::string& linePrefix, BoardLock::Output output) {
  {
    // Written and synced before the lock, so the other nodes wait only for
    // the renames.
    PreparedMessage prepared(slotId,
                             FormatMessageFile(MessageRecord{slotId, door.caller.callerName,
                                                             door.messageLines, linePrefix},
                                               MessageForm::kEdited),
                             door.config.versionsKept);
    // The right is checked a last time under the lock, so it cannot change
    // between the check and the write.
    BoardLock lock(door, ErrorLocation::kMessageWrite, output);
    if (!StillMayEdit(door, SlotNumber(slotId), typedPassword)) return SlotWrite::kRightRefused;
    // A ban added, or another node's save made, while this caller typed;
    // each says so itself.
    if (RefuseBannedCaller(door, true) || RefuseTooSoon(door, true)) return SlotWrite::kRefused;
    prepared.Commit(door.clock, VersionKind::kEdit, door.versionTooLargeLogged);
    WriteLog(door.clock, std::string("***** EDITED: MESSAGE ") + slotId);
  }
  // Out of the lock: the other nodes' saves never wait for the page.
  RefreshBoardPage(door.pagePath, door.clock, door.pageNotWrittenLogged);
  return SlotWrite::kWritten;
}

void SaveSlot(Door& door, char slotId, const std::string& typedPassword) {
  Terminal& t = door.terminal;
  // The caller has said Yes: a visit that ends at the colour question keeps
  // the text, and sends nothing more.
  const Colouring colouring =
      ChooseColouringForSave(t, door.filters, door.messageLines, false, [&] {
        WriteEditedSlot(door, slotId, typedPassword, std::string(kUncolouredPrefix),
                        BoardLock::Output::kLeaveQueued);
      });
  t.SendLine("");
  t.SetColor(10, 0);
  t.SendText(std::string("Saving Message ") + slotId + "... ");
  const SlotWrite written = WriteEditedSlot(door, slotId, typedPassword, colouring.linePrefix,
                                            BoardLock::Output::kFlushFirst);
  if (written == SlotWrite::kRightRefused) RefuseAfterEditing(door, SlotNumber(slotId));
  if (written != SlotWrite::kWritten) {
    return;
  }
  t.SendLine("Saved!");
}

}  // namespace

void EditMessage(Door& door) {
  Terminal& t = door.terminal;
  t.SendLine("Edit Message");
  t.SendLine("");
  if (RefuseBannedCaller(door) || RefuseTooSoon(door)) return;
  const char key = AskForSlot(door);
  if (key == '\r') {
    t.SendLine("");
    return;
  }
  const bool globalMode = key == '!';
  std::string typedPassword;
  if (globalMode) {
    t.SendLine("Global Edit");
    t.SendLine("");
  } else {
    t.SendLine(std::string("Edit Message ") + key);
    if (!door.caller.isSysop && !PassesEditRight(door, SlotNumber(key), typedPassword)) return;
  }

  CollectLines(door);
  if (door.messageLines.empty()) return;
  // What a caller typed or pasted is stored only as text and colours.
  MakeStorable(door.messageLines);

  t.SendLine("");
  t.SetColor(14, 0);
  t.SendText("Save Your Message? ");
  if (!t.AskYesNo(true)) {
    t.SendLine("");
    t.SetColor(12, 0);
    t.SendLine("Message Not Saved.");
    return;
  }
  t.SendLine("");
  if (globalMode) {
    GlobalSave(door, door.messageLines);
    return;
  }
  if (RefuseListedWord(door, key)) return;
  // The right may have changed while the message was typed; a refusal here
  // logs nothing.
  if (!StillMayEdit(door, SlotNumber(key), typedPassword)) {
    RefuseAfterEditing(door, SlotNumber(key));
    return;
  }
  SaveSlot(door, key, typedPassword);
}

}  // namespace wallnote
