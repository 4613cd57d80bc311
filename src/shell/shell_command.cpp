#include "shell/shell_command.h"

#include <algorithm>
#include <variant>

#include "board/initialize.h"
#include "history/history_folder.h"
#include "history/keep_version.h"
#include "history/version_index.h"
#include "platform/clock.h"
#include "platform/failures.h"
#include "platform/file_lock.h"
#include "platform/file_modes.h"
#include "platform/files.h"
#include "platform/hex_text.h"
#include "shell/ban_commands.h"
#include "shell/hash_secret.h"
#include "shell/shell_arguments.h"
#include "shell/shell_failure.h"
#include "sysop/activity_log.h"
#include "terminal/pipe_colours.h"
#include "visit/caller.h"
#include "visit/caller_name.h"
#include "visit/configuration.h"
#include "visit/file_names.h"
#include "visit/hashed_secret.h"
#include "visit/message_file.h"
#include "visit/slots.h"
#include "visit/stored_text.h"
#include "visit/sysop_text.h"
#include "web/write_board_page.h"

#ifndef WALLNOTE_BUILD_VERSION
#define WALLNOTE_BUILD_VERSION "unknown"
#endif

namespace wallnote {
namespace {

// A salt of 32 hex digits: twice the shortest wallnote.bbs takes.
constexpr std::size_t kSaltBytes = 16;

constexpr const char* kHelp[] = {
    "Usage: wallnote DROPFILE                  a caller's visit, from the BBS",
    "       wallnote /F [/A] [PORT]            show one random message and end",
    "       wallnote --rlogin [BOARD]          one caller of the RLogin door server",
    "       wallnote --connect HOST:PORT DROPFILE",
    "                                          send the BBS's caller to a door server",
    "       wallnote --direct                  one caller on standard I/O with no BBS",
    "                                          (WALLNOTE_DIRECT_NAME, _LEVEL, _MINUTES)",
    "In the board folder (the folder that holds wallnote.asn):",
    "       wallnote --history [SLOT]          every kept version, or one slot's",
    "       wallnote --show SLOT [VERSION]     the message, or a kept version of it",
    "       wallnote --restore SLOT VERSION    make a kept version the message again",
    "       wallnote --clear SLOT              the slot's initial text again",
    "       wallnote --by WHO                  every kept version WHO wrote",
    "       wallnote --revert WHO              every message WHO wrote last, back to",
    "                                          the newest version by anyone else",
    "       wallnote --ban WHO [UNTIL]         WHO may not write on the wall (to the",
    "                                          end of the day UNTIL)",
    "       wallnote --unban WHO               WHO may write again",
    "       wallnote --export-html PATH        write the board as a web page",
    "       wallnote --hash-secret             a secret from standard input as a",
    "                                          wallnote.bbs secret = line",
    "       wallnote --help                    this text",
    "       wallnote --version                 the program's version",
    "SLOT is 0-9 or A-Z, VERSION a number --history shows, WHO a caller's name",
    "(--ban, --unban: also [TAG] or an address), UNTIL a day as YYYY-MM-DD. Exit",
    "status: 0 done, 1 a wrong argument, 2 a file that cannot be read or written.",
};

std::string SlotText(char slotId) { return std::string(1, slotId); }

std::optional<HistoryFolder> OpenHistory() { return HistoryFolder::Open(false); }

// history/ for a command that only reads: anyone who can read the board's
// files may list and show its versions (root included), and nothing is
// created or locked for it, so no file is left that the nodes cannot write.
std::optional<HistoryFolder> OpenHistoryToRead() { return HistoryFolder::OpenToRead(BoardOwner()); }

VersionName FindVersion(const std::optional<HistoryFolder>& history, char slotId,
                        std::int64_t number) {
  if (history) {
    for (const VersionName& v : history->Versions(slotId)) {
      if (v.number == number) return v;
    }
  }
  Refuse("message " + SlotText(slotId) + " has no version " + std::to_string(number) +
         " (wallnote --history " + SlotText(slotId) + " lists them)");
}

// A kept version's bytes. One too large to read was put there by hand, and
// is refused as a file that cannot be read.
std::string ReadVersion(const HistoryFolder& history, const VersionName& version) {
  const std::optional<std::int64_t> size = history.SizeOf(version);
  if (size && TooLargeToRead(*size)) {
    throw CommandFailure{kShellFileError, "wallnote: version " + std::to_string(version.number) +
                                              " of message " + SlotText(version.slotId) +
                                              " is larger than 1 MiB: it is not read"};
  }
  return history.Read(version);
}

// One line per version: slot, number, local date and time, author, first
// line, the columns as wide as the widest of these versions needs. A version
// too large to read is listed without an author, and says so; one gone since
// the folder was listed (another node's save pruned it) is left out.
void ListVersions(const HistoryFolder& history, const std::vector<VersionName>& versions,
                  ShellContext& context) {
  struct Row {
    VersionName version;
    std::string author;
    std::string firstLine;
  };
  std::vector<Row> rows;
  std::size_t numberWidth = 1;
  std::size_t authorWidth = 0;
  for (const VersionName& v : versions) {
    const std::optional<std::int64_t> size = history.SizeOf(v);
    if (!size) continue;
    Row row{v, "", "(larger than 1 MiB: not read)"};
    if (!TooLargeToRead(*size)) {
      const std::string file = history.Read(v);
      row.author = MessageAuthor(file);
      row.firstLine = PlainText(FirstBodyLine(file));
    }
    numberWidth = std::max(numberWidth, std::to_string(v.number).size());
    authorWidth = std::max(authorWidth, row.author.size());
    rows.push_back(std::move(row));
  }
  for (const Row& row : rows) {
    std::string number = std::to_string(row.version.number);
    std::string line = SlotText(row.version.slotId) + " " +
                       std::string(numberWidth - number.size(), ' ') + number + "  " +
                       DateTimeText(LocalDateTime(row.version.keptAt)) + "  " + row.author +
                       std::string(authorWidth - row.author.size(), ' ') + "  " + row.firstLine;
    while (!line.empty() && line.back() == ' ') line.pop_back();
    context.out += CutToWidth(line, context.output) + "\n";
  }
}

void ListHistory(const ShellRequest& request, ShellContext& context) {
  const std::optional<HistoryFolder> history = OpenHistoryToRead();
  if (!history) return;
  ListVersions(*history,
               request.slotId != 0 ? history->Versions(request.slotId) : history->Versions(),
               context);
}

// The caller a command names, as the door holds names (code page 437): the
// operand read by the rule of the sysop's files.
std::string CallerNamed(const ShellRequest& request) { return SysopTextToCp437(request.words[0]); }

// Every version a caller wrote, slot by slot, found in the slots' indexes
// without reading the rest: what a vandal's visit left, before undoing it.
void ListByCaller(const ShellRequest& request, ShellContext& context) {
  const std::optional<HistoryFolder> history = OpenHistoryToRead();
  if (!history) return;
  const std::string who = CallerNamed(request);
  std::vector<VersionName> theirs;
  for (char slotId : kSlotIds) {
    for (const IndexedVersion& v : ReadSlotIndex(*history, slotId)) {
      if (SameCallerName(v.author, who)) theirs.push_back(v.name);
    }
  }
  ListVersions(*history, theirs, context);
}

void Show(const ShellRequest& request, ShellContext& context) {
  std::string file;
  if (request.version != 0) {
    const std::optional<HistoryFolder> history = OpenHistoryToRead();
    const VersionName version = FindVersion(history, request.slotId, request.version);
    file = ReadVersion(*history, version);
  } else {
    std::optional<std::string> current =
        ReadRegularFile(MessageFileName(request.slotId), ErrorLocation::kMessageRead);
    if (!current) throw FatalError(error_code::kFileNotFound, ErrorLocation::kMessageRead);
    file = std::move(*current);
  }
  context.out += ShowMessageText(file, context.output);
}

// The end of a writing command's sentence: the version its write was kept
// as, or why there is none.
std::string WhereKept(char slotId, int versionsKept, bool historyKept) {
  if (versionsKept <= 0) return ".";
  const std::optional<HistoryFolder> after = OpenHistory();
  const std::vector<VersionName> now = after ? after->Versions(slotId) : std::vector<VersionName>{};
  if (historyKept && !now.empty()) {
    return ", kept as version " + std::to_string(now.back().number) + ".";
  }
  return "; its history could not be kept (see " + std::string(kLogFile) + ").";
}

// What --restore says it did: "Message 5 is version 2 again, kept as
// version 7."
std::string RestoredText(char slotId, std::int64_t version, int versionsKept, bool historyKept) {
  return "Message " + SlotText(slotId) + " is version " + std::to_string(version) + " again" +
         WhereKept(slotId, versionsKept, historyKept) + "\n";
}

// The slots whose every kept version one caller wrote, which --revert
// leaves: "every version of messages 7 and B is by WHO (...)".
std::string AllTheirsText(const std::vector<char>& slotIds, const std::string& who) {
  std::string slots;
  for (std::size_t i = 0; i < slotIds.size(); ++i) {
    if (i > 0) slots += i + 1 == slotIds.size() ? " and " : ", ";
    slots += slotIds[i];
  }
  return std::string("every version of message") + (slotIds.size() > 1 ? "s " : " ") + slots +
         " is by " + who + " (wallnote --clear SLOT empties one)";
}

void Restore(const ShellRequest& request, ShellContext& context) {
  RequireBoardOwner();
  const std::optional<HistoryFolder> history = OpenHistory();
  const VersionName version = FindVersion(history, request.slotId, request.version);
  // A kept version is put back as text and colours only, as a save stores it.
  const std::string bytes = StorableMessageFile(ReadVersion(*history, version));
  const int kept = ReadConfigurationOrDefaults().versionsKept;
  bool historyKept = false;
  {
    // The same lock as the nodes' saves: a restore never crosses a caller's
    // save, and the versions' numbers stay in order.
    FileLock lock(kLockFile, ErrorLocation::kMessageWrite, kFileLockWait);
    bool tooLargeLogged = false;
    historyKept = ReplaceMessageFile(context.clock, kept, request.slotId, bytes,
                                     VersionKind::kRestore, tooLargeLogged);
    WriteLog(context.clock, "*** RESTORED: MESSAGE " + SlotText(request.slotId) + " VERSION " +
                                std::to_string(request.version));
  }
  bool pageNotWrittenLogged = false;
  RefreshBoardPage(context.pagePath, context.clock, pageNotWrittenLogged);

  context.out += RestoredText(request.slotId, request.version, kept, historyKept);
}

// Every slot whose newest version the caller wrote goes back to its newest
// version by anyone else, as --restore puts it back, all under one board
// lock: one command undoes a visit that wrote over several slots. A slot
// whose every kept version is theirs is left alone, and named. The indexes
// are read under the lock, so what --by listed is what goes.
void Revert(const ShellRequest& request, ShellContext& context) {
  RequireBoardOwner();
  const std::string who = CallerNamed(request);
  const int kept = ReadConfigurationOrDefaults().versionsKept;
  if (kept <= 0) {
    Refuse(std::string("wallnote.cfg line 6 keeps no versions, so there is no version to go ") +
           "back to (wallnote --restore puts back one kept earlier)");
  }
  struct Reverted {
    char slotId;
    std::int64_t version;
    bool historyKept;
  };
  std::vector<Reverted> reverted;
  std::vector<char> allTheirs;
  {
    FileLock lock(kLockFile, ErrorLocation::kMessageWrite, kFileLockWait);
    bool tooLargeLogged = false;
    const std::optional<HistoryFolder> history = OpenHistory();
    for (const char slotId : history ? kSlotIds : std::string_view()) {
      const std::vector<IndexedVersion> versions = ReadSlotIndex(*history, slotId);
      if (versions.empty() || !SameCallerName(versions.back().author, who)) continue;
      // A version too large to read has no author: it is no one's text to
      // go back to. Its file says so, not the index: one removed or grown by
      // hand since the slot's last save is passed over too.
      const auto other = std::find_if(versions.rbegin(), versions.rend(), [&](const auto& v) {
        if (SameCallerName(v.author, who)) return false;
        const std::optional<std::int64_t> size = history->SizeOf(v.name);
        return size && !TooLargeToRead(*size);
      });
      if (other == versions.rend()) {
        allTheirs.push_back(slotId);
        continue;
      }
      const std::string bytes = StorableMessageFile(ReadVersion(*history, other->name));
      const bool historyKept = ReplaceMessageFile(context.clock, kept, slotId, bytes,
                                                  VersionKind::kRestore, tooLargeLogged);
      WriteLog(context.clock, "*** RESTORED: MESSAGE " + SlotText(slotId) + " VERSION " +
                                  std::to_string(other->name.number));
      reverted.push_back({slotId, other->name.number, historyKept});
    }
  }
  const std::string theirs = ShellText(who, context.output);
  if (reverted.empty() && allTheirs.empty()) {
    Refuse("no message's newest version is by " + request.words[0] + " (wallnote --by " +
           request.words[0] + " lists what they wrote)");
  }
  if (reverted.empty()) {
    Refuse("nothing to go back to: " + AllTheirsText(allTheirs, request.words[0]));
  }
  bool pageNotWrittenLogged = false;
  RefreshBoardPage(context.pagePath, context.clock, pageNotWrittenLogged);
  for (const Reverted& r : reverted) {
    context.out += RestoredText(r.slotId, r.version, kept, r.historyKept);
  }
  if (!allTheirs.empty()) {
    context.out += "Left as they are: " + AllTheirsText(allTheirs, theirs) + ".\n";
  }
}

// Who a cleared slot is signed by, as initialization signs every slot: the
// BBS's name when the sysop set it, else whoever wrote the oldest version the
// slot still keeps (at first, the board's own), else a name that fits any.
std::string ClearingAuthor(const ShellContext& context, char slotId) {
  if (!context.bbsName.empty()) return context.bbsName;
  if (const std::optional<HistoryFolder> history = OpenHistory()) {
    const std::vector<IndexedVersion> versions = ReadSlotIndex(*history, slotId);
    if (!versions.empty() && !versions.front().author.empty()) return versions.front().author;
  }
  return "the BBS";
}

// Puts the slot back to the text a fresh board gives it, as a new version,
// so whatever it held can still be restored.
void Clear(const ShellRequest& request, ShellContext& context) {
  RequireBoardOwner();
  const Configuration config = ReadConfigurationOrDefaults();
  bool historyKept = false;
  {
    FileLock lock(kLockFile, ErrorLocation::kMessageWrite, kFileLockWait);
    MessageRecord message;
    message.slotId = request.slotId;
    message.authorName = ClearingAuthor(context, request.slotId);
    message.lines = ReadMessageTemplate(config.newMessageFile, message.authorName);
    bool tooLargeLogged = false;
    historyKept = ReplaceMessageFile(context.clock, config.versionsKept, request.slotId,
                                     FormatMessageFile(message, MessageForm::kInitial),
                                     VersionKind::kClear, tooLargeLogged);
    WriteLog(context.clock, "*** CLEARED: MESSAGE " + SlotText(request.slotId));
  }
  bool pageNotWrittenLogged = false;
  RefreshBoardPage(context.pagePath, context.clock, pageNotWrittenLogged);
  context.out += "Message " + SlotText(request.slotId) + " is cleared" +
                 WhereKept(request.slotId, config.versionsKept, historyKept) + "\n";
}

void ExportPage(const ShellRequest& request, ShellContext& context) {
  // Wherever the page goes, writing it takes the board's page lock: it is
  // one of the board's writes.
  RequireBoardOwner();
  if (const std::optional<PageRefusal> refusal = WriteBoardPage(request.path, context.clock)) {
    Refuse("the page is not written to " + request.path + ": " + refusal->reason);
  }
}

// The secret is read from standard input rather than the command line, where
// every user of the machine could see it in the process list; only its hash
// is printed.
void HashSecret(const ShellRequest&, ShellContext& context) {
  const auto secret = SecretFromInput(ReadSecretInput(context.inputFd));
  if (!secret) {
    Refuse("--hash-secret reads the secret, 1 to " + std::to_string(kLongestSecret) +
           " bytes, as one line on standard input");
  }
  const std::string salt = RandomHexDigits(kSaltBytes, ErrorLocation::kInternal);
  context.out += "secret = " + HashedSecretText(salt, *secret) + "\n";
}

void Help(const ShellRequest&, ShellContext& context) {
  for (const char* line : kHelp) context.out += std::string(line) + "\n";
}

void Version(const ShellRequest&, ShellContext& context) {
  context.out += std::string(kProgName) + " " + WALLNOTE_BUILD_VERSION + "\n";
}

// Every option: name, operands (fewest, most, as the usage line shows them,
// a file name or not, words or not), whether the board must be here, whether it starts a
// visit, and what it runs. The door runs the two that start a visit itself.
constexpr ShellOption kOptions[] = {
    {"--history", 0, 1, "[SLOT]", false, false, true, false, ListHistory},
    {"--show", 1, 2, "SLOT [VERSION]", false, false, true, false, Show},
    {"--restore", 2, 2, "SLOT VERSION", false, false, true, false, Restore},
    {"--clear", 1, 1, "SLOT", false, false, true, false, Clear},
    {"--by", 1, 1, "WHO", false, true, true, false, ListByCaller},
    {"--revert", 1, 1, "WHO", false, true, true, false, Revert},
    {"--ban", 1, 2, "WHO [UNTIL]", false, true, true, false, BanCaller},
    {"--unban", 1, 1, "WHO", false, true, true, false, UnbanCaller},
    {"--export-html", 1, 1, "PATH", true, false, true, false, ExportPage},
    {"--hash-secret", 0, 0, "", false, false, false, false, HashSecret},
    {"--help", 0, 0, "", false, false, false, false, Help},
    {"--version", 0, 0, "", false, false, false, false, Version},
    {"--rlogin", 0, 1, "[BOARD]", false, false, false, true, nullptr},
    {"--connect", 2, 2, "HOST:PORT DROPFILE", false, false, false, true, nullptr},
    {"--direct", 0, 0, "", false, false, false, true, nullptr},
};

}  // namespace

std::span<const ShellOption> ShellOptions() { return kOptions; }

bool StartsVisit(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return false;
  for (const ShellOption& option : kOptions) {
    if (arguments[0] == option.name) return option.startsVisit;
  }
  return false;
}

int RunShellCommand(const std::vector<std::string>& arguments, ShellContext& context) {
  const auto parsed = ParseShellArguments(arguments, kOptions);
  if (const auto* wrong = std::get_if<ShellUsageError>(&parsed)) {
    context.err += wrong->message + "\n";
    return kShellWrongArgument;
  }
  const ShellRequest& request = std::get<ShellRequest>(parsed);
  try {
    if (request.option->startsVisit) {
      Refuse(std::string(request.option->name) + " starts a visit: the door runs it");
    }
    if (request.option->needsBoard) RequireBoard();
    request.option->run(request, context);
    return kShellDone;
  } catch (const CommandFailure& failure) {
    context.out.clear();
    context.err += failure.message + "\n";
    return failure.status;
  } catch (const FatalError& error) {
    context.out.clear();
    context.err += "wallnote: a file could not be read or written: error " +
                   ErrorCodeAndLocation(error.code(), error.location()) + "\n";
    return kShellFileError;
  }
}

}  // namespace wallnote
