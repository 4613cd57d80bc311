/*
 * Decides who may rewrite each slot from a table of short text entries, and moves that table
 * between memory and the assignment file. Checks split an entry with KindOf and ValueOf at each
 * call and keep nothing parsed, so a changed table takes effect at once. Reading builds a new
 * table and hands it over only when complete; saving writes the file first and the table second.
 */
#include "ownership/assignment_table.h"

#include "platform/files.h"
#include "platform/number_text.h"
#include "sysop/activity_log.h"
#include "terminal/terminal.h"
#include "visit/caller_name.h"
#include "visit/file_names.h"

namespace wallnote {
namespace {

void WriteAssignmentFile(const AssignmentTable& table) {
  WriteFileAtomically(kAssignmentFile, FormatAssignmentFile(table), ErrorLocation::kAssignmentWrite,
                      FileAccess::kOwnerOnly);
}

}  // namespace

AssignmentKind KindOf(std::string_view entry) {
  // Must come before the switch: entry[0] of an empty view is undefined.
  if (entry.empty()) return AssignmentKind::kAnyone;
  switch (entry[0]) {
    case 'P':
      return AssignmentKind::kPassword;
    case 'S':
      return AssignmentKind::kSecurityLevel;
    case 'U':
      return AssignmentKind::kUser;
    default:
      return AssignmentKind::kAnyone;
  }
}

// substr(1) would throw on an empty view. The result points into entry's text, so it must not
// outlive that string.
std::string_view ValueOf(std::string_view entry) { return entry.empty() ? entry : entry.substr(1); }

AssignmentTable DefaultAssignments() {
  AssignmentTable table;
  table.entries.fill("A");
  return table;
}

std::string FormatAssignmentFile(const AssignmentTable& table) {
  std::string file;
  for (const Assignment& entry : table.entries) {
    // An empty entry still takes a line, so later entries keep their slot numbers.
    file += entry;
    file += "\r\n";
  }
  return file;
}

bool UserMatches(std::string_view storedName, std::string_view callerName) {
  // A bare "U" (a name of blanks only, trimmed away) names nobody; names
  // compare as the ban list and the sysop's commands compare them.
  return SameCallerName(storedName, callerName);
}

bool MayEdit(const AssignmentTable& table, int slotNumber, const Caller& caller,
             std::string_view typedPassword) {
  if (caller.isSysop) return true;
  const Assignment& entry = table.Entry(slotNumber);
  switch (KindOf(entry)) {
    case AssignmentKind::kUser:
      return UserMatches(ValueOf(entry), caller.callerName);
    case AssignmentKind::kPassword:
      return UpperCase(typedPassword) == ValueOf(entry);
    case AssignmentKind::kSecurityLevel:
      // The stored level is a minimum: for "S50" a caller at 50 passes and one at 49 does not.
      return caller.securityLevel >= ReadNumber(ValueOf(entry));
    case AssignmentKind::kAnyone:
      return true;
  }
  return true;
}

bool OwnsSlot(const AssignmentTable& table, int slotNumber, std::string_view callerName) {
  // A password entry spelled like the caller's name is not ownership, and being sysop plays no
  // part here.
  const Assignment& entry = table.Entry(slotNumber);
  return KindOf(entry) == AssignmentKind::kUser && UserMatches(ValueOf(entry), callerName);
}

void LoadAssignments(Terminal& terminal, AssignmentTable& table) {
  terminal.SendLine("Reading assignment file...");
  table = ReadAssignmentFile();
}

AssignmentTable ReadAssignmentFile() {
  AssignmentTable table;
  LineReader reader(kAssignmentFile, ErrorLocation::kAssignmentRead, Links::kRefused);
  // Line n fills entry n, and lines after the last entry are never read.
  for (Assignment& entry : table.entries) entry = reader.Required();
  return table;
}

void RereadAssignments(AssignmentTable& table, Clock& clock, bool& keptLogged) {
  try {
    // A throw leaves before the assignment, so table is still the old one.
    table = ReadAssignmentFile();
  } catch (const FatalError&) {
    if (keptLogged) return;
    // Set before the log is tried, so a failed attempt is not repeated either.
    keptLogged = true;
    TryWriteLog(clock, "*** ASSIGNMENTS NOT READ: RIGHTS KEPT");
  }
}

void ResetAssignments(Terminal& terminal, AssignmentTable& table) {
  terminal.SendLine("");
  terminal.SendText("Creating assigment file...");
  table = DefaultAssignments();
  terminal.SendLine(" Done!");
}

void SaveAssignments(AssignmentTable& table, const AssignmentTable& pending) {
  // The file is replaced whole before the table changes, so a failed write
  // leaves both as they were.
  WriteAssignmentFile(pending);
  // When pending is table itself, this is a harmless self-assignment.
  table = pending;
}

}  // namespace wallnote
