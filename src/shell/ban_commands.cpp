#include "shell/ban_commands.h"

#include <sys/stat.h>

#include <optional>
#include <string>

#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "shell/shell_command.h"
#include "shell/shell_failure.h"
#include "sysop/activity_log.h"
#include "visit/ban_list_edit.h"
#include "visit/file_names.h"
#include "visit/sysop_text.h"

namespace wallnote {
namespace {

// WHO as an entry of wallnote.ban, read by the rule of the sysop's files
// (UTF-8 when it is valid UTF-8, code page 437 otherwise).
BanEntry EntryNamed(const std::string& who) {
  const std::optional<BanEntry> entry = BanEntryNamed(SysopTextToCp437(who));
  if (!entry) {
    Refuse("\"" + who +
           "\" is no entry of wallnote.ban: a caller's name, [TAG] or an address, without "
           "\"#\", \" until \" or control characters");
  }
  return *entry;
}

// UNTIL as a day that exists and has not ended yet.
BanDate UntilDate(const std::string& until, Clock& clock) {
  const std::optional<BanDate> date = ParseBanDate(until);
  if (!date) Refuse("no date \"" + until + "\": UNTIL is a day as YYYY-MM-DD");
  if (*date < BanDateOf(clock.Now())) {
    Refuse(until + " is past: a ban until then would be over already");
  }
  return *date;
}

// Changes wallnote.ban under the board lock, so that two sysops' changes
// never cross and a node reading it at a save sees one file or the other.
// change gets the file's bytes (empty when there is none) and gives the new
// ones (or refuses); once they are written the log gets logText.
template <typename Change>
void ChangeBanFile(Change change, Clock& clock, const std::string& logText) {
  // The file is written anew, so a link would be replaced by a file: the
  // sysop who shares one list between boards edits what it leads to.
  struct stat info {};
  if (::lstat(kBanFile, &info) == 0 && S_ISLNK(info.st_mode)) {
    Refuse(std::string(kBanFile) + " is a symbolic link: edit the file it leads to");
  }
  FileLock lock(kLockFile, ErrorLocation::kModerationFile, kFileLockWait);
  const std::optional<std::string> file = ReadRegularFile(kBanFile, ErrorLocation::kModerationFile);
  WriteFileAtomically(kBanFile, change(file.value_or("")), ErrorLocation::kModerationFile);
  WriteLog(clock, logText);
}

}  // namespace

void BanCaller(const ShellRequest& request, ShellContext& context) {
  RequireBoardOwner();
  const BanEntry entry = EntryNamed(request.words[0]);
  if (entry.kind == BanKind::kName && entry.key == "GUEST") {
    Refuse("every wallnote-direct caller is Guest: ban the caller's address instead");
  }
  std::optional<BanDate> until;
  if (request.words.size() > 1) until = UntilDate(request.words[1], context.clock);
  int named = 0;
  ChangeBanFile(
      [&](const std::string& file) {
        BanFileChange changed = WithBan(file, entry, until);
        named = changed.named;
        return std::move(changed.file);
      },
      context.clock, "*** BAN SET: " + entry.who);
  const std::string banned = until ? "banned until the end of " + BanDateText(*until) : "banned";
  const std::string who = ShellText(entry.who, context.output);
  context.out += named == 0 ? who + " is " + banned + ".\n"
                            : who + " was listed already, and is now " + banned + ".\n";
}

void UnbanCaller(const ShellRequest& request, ShellContext& context) {
  RequireBoardOwner();
  const BanEntry entry = EntryNamed(request.words[0]);
  ChangeBanFile(
      [&](const std::string& file) {
        BanFileChange changed = WithoutBan(file, entry);
        if (changed.named == 0) Refuse(request.words[0] + " is not on " + kBanFile);
        return std::move(changed.file);
      },
      context.clock, "*** BAN LIFTED: " + entry.who);
  context.out += ShellText(entry.who, context.output) + " is no longer on " + kBanFile + ".\n";
}

}  // namespace wallnote
