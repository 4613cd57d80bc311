#pragma once

#include <array>
#include <string>
#include <string_view>

#include "visit/caller.h"
#include "visit/slots.h"

namespace wallnote {

class Clock;
class Terminal;

// One slot's edit right: a kind letter followed by the kind's value.
using Assignment = std::string;

enum class AssignmentKind { kAnyone, kPassword, kSecurityLevel, kUser };

// The kind an entry gives: by its first letter; an empty entry or any other
// letter lets anyone edit.
AssignmentKind KindOf(std::string_view entry);
// The entry without its kind letter.
std::string_view ValueOf(std::string_view entry);

// The 36 edit rights, entry n (1 to 36) for slot number n.
struct AssignmentTable {
  std::array<Assignment, kSlotCount> entries;

  const Assignment& Entry(int slotNumber) const {
    return entries[static_cast<std::size_t>(slotNumber - 1)];
  }
  Assignment& Entry(int slotNumber) { return entries[static_cast<std::size_t>(slotNumber - 1)]; }
};

// Every slot open to anyone.
AssignmentTable DefaultAssignments();

// The bytes of wallnote.asn: the 36 entries, one per line, each ended by CR LF.
std::string FormatAssignmentFile(const AssignmentTable& table);

// True when a stored user name names this caller. Stored names are upper case
// while BBS software writes names in mixed case, and a sysop may write a name
// into the file by hand, so both are compared in upper case (a to z). An
// empty name names nobody.
bool UserMatches(std::string_view storedName, std::string_view callerName);

// Whether the caller may rewrite slot n. The sysop may edit every slot;
// typedPassword matters only for a password entry and is compared in upper case.
bool MayEdit(const AssignmentTable& table, int slotNumber, const Caller& caller,
             std::string_view typedPassword);

// Whether slot n is assigned to this caller by name.
bool OwnsSlot(const AssignmentTable& table, int slotNumber, std::string_view callerName);

// Shows "Reading assignment file..." and reads the 36 lines of wallnote.asn;
// a missing or short file is fatal.
void LoadAssignments(Terminal& terminal, AssignmentTable& table);

// The 36 entries as wallnote.asn holds them now (another node may have
// changed them since logon); shows nothing. A missing or short file, or one
// that is a link or not a regular file, is fatal.
AssignmentTable ReadAssignmentFile();

// Makes table what wallnote.asn holds now (ReadAssignmentFile). When the file
// cannot be read whole (gone, cut short, a folder or a link in its place),
// the rights the visit has (those read at logon, or later) stay, and the log
// says so once per visit ("*** ASSIGNMENTS NOT READ: RIGHTS KEPT"; keptLogged
// remembers it): a sysop who deletes the file to have the board made again
// ends no caller's visit.
void RereadAssignments(AssignmentTable& table, Clock& clock, bool& keptLogged);

// Shows "Creating assigment file..." and " Done!" around setting every entry
// to "A". The file is written by the board creation, last of all its files
// (SaveAssignments), so its presence means a whole board.
void ResetAssignments(Terminal& terminal, AssignmentTable& table);

// Writes pending to wallnote.asn and makes it the table. The file is readable
// and writable by its owner only, since it holds passwords.
void SaveAssignments(AssignmentTable& table, const AssignmentTable& pending);

}  // namespace wallnote
