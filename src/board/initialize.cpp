/*
 * Fills the message files from a template, either for the whole board or just for the slots that
 * have none. The command and the repair of missing files take the board lock themselves, write
 * inside a block, and refresh the page once the block has let the lock go. CreateDataFiles takes
 * no lock and refreshes nothing, so its callers do both.
 */
#include "board/initialize.h"

#include "board/field_reader.h"
#include "board/write_message_file.h"
#include "ownership/assignment_table.h"
#include "platform/files.h"
#include "sysop/activity_log.h"
#include "visit/board_lock.h"
#include "visit/door.h"
#include "visit/slots.h"
#include "web/write_board_page.h"

namespace wallnote {
namespace {

// A template has room for this many lines; further fields are not read.
constexpr std::size_t kMaxTemplateLines = 10;

}  // namespace

std::vector<std::string> ReadMessageTemplate(const Door& door) {
  return ReadMessageTemplate(door.config.newMessageFile, door.caller.bbsName);
}

// An existing but empty template is not replaced by the built-in lines: it gives no lines, and the
// messages get a header without a body.
std::vector<std::string> ReadMessageTemplate(const std::string& name, const std::string& bbsName) {
  if (!FileExists(name)) {
    return {Center("|12Now available on " + bbsName + " -- " + std::string(kProgName)),
            Center("|10Check main menu for the command to acccess Wallnote.")};
  }
  std::vector<std::string> lines;
  FieldReader reader(name, ErrorLocation::kTemplateRead);
  std::string field;
  while (lines.size() < kMaxTemplateLines && reader.Next(field)) lines.push_back(field);
  return lines;
}

void CreateDataFiles(Door& door, VersionKind kind) {
  Terminal& t = door.terminal;
  ResetAssignments(t, door.assignments);
  t.SendLine("Reading new message file...");
  MessageRecord message;
  message.authorName = door.caller.bbsName;
  message.lines = ReadMessageTemplate(door);
  t.SendText("Creating messages...");
  // One record serves every slot; only the id changes between writes.
  for (char id : kSlotIds) {
    message.slotId = id;
    WriteMessageFile(door, message, MessageForm::kInitial, kind);
  }
  t.SendLine(" Done!");
  t.SendLine("");
  StartNewLog(t, door.clock);
  // Last: a board whose creation was cut short has no assignment file, and
  // the next visit creates it again.
  SaveAssignments(door.assignments, DefaultAssignments());
}

// Looks once without the lock, so a complete board costs neither a lock nor a template read.
void WriteMissingMessageFiles(Door& door) {
  auto anyMissing = [] {
    for (char id : kSlotIds) {
      if (!PathExists(MessageFileName(id))) return true;
    }
    return false;
  };
  if (!anyMissing()) return;
  {
    BoardLock lock(door, ErrorLocation::kMessageWrite);
    MessageRecord message;
    message.authorName = door.caller.bbsName;
    message.lines = ReadMessageTemplate(door);
    for (char id : kSlotIds) {
      // Checked again under the lock, since another visit may have written the file after the
      // first look; its message must not be overwritten with the template.
      if (PathExists(MessageFileName(id))) continue;
      message.slotId = id;
      WriteMessageFile(door, message, MessageForm::kInitial, VersionKind::kCreation);
    }
  }
  RefreshBoardPage(door.pagePath, door.clock, door.pageNotWrittenLogged);
}

void InitializeCommand(Door& door) {
  Terminal& t = door.terminal;
  t.SendLine("Initialize Messages");
  t.SendLine("");
  t.SetColor(12, 0);
  t.SendText("WARNING! ");
  t.SetColor(14, 0);
  t.SendText("This will ERASE ALL messages. Do you really wish to do this? ");
  // No is the default, so Enter alone leaves before the lock is taken or a file touched.
  if (!t.AskYesNo(false)) return;
  t.SendLine("");
  t.SetColor(14, 0);
  t.SendLine("Initializing Messages...");
  t.SendLine("");
  {
    BoardLock lock(door, ErrorLocation::kMessageWrite);
    CreateDataFiles(door, VersionKind::kInitialization);
  }
  RefreshBoardPage(door.pagePath, door.clock, door.pageNotWrittenLogged);
}

}  // namespace wallnote
