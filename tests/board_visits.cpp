/*
 * Plays a caller's or sysop's part in a running door and checks the files that visits leave in the
 * current folder. Setup functions write the configuration, drop files and board first; the steps
 * then alternate between sending keys and reading up to the next expected text. Most steps begin
 * and end at the main prompt, so they can be chained once EnterBoard has reached it. A Start step
 * leaves its question open, and the matching Finish must follow on the same door. BoardProblem
 * works from the files alone and needs no door.
 */
#include "board_visits.h"

#include <filesystem>
#include <stdexcept>

#include "ownership/assignment_table.h"
#include "rlogin_call.h"
#include "testing/board_files.h"
#include "testing/caller_texts.h"
#include "testing/fakes.h"
#include "testing/pager_texts.h"
#include "visit/message_file.h"
#include "visit/slots.h"

namespace wallnote {
namespace {

// Ten characters of date, three for " @ ", eight of time and the closing space.
constexpr std::size_t kStampLength = 22;  // "11-05-1993 @ 21:15:02 "

// Checks the shape only, not the ranges: "99-99-9999 @ 99:99:99 x" passes. A line holding a stamp
// and no text after it fails.
bool IsStamp(const std::string& line) {
  if (line.size() <= kStampLength) return false;
  const std::string form = "nn-nn-nnnn @ nn:nn:nn ";
  for (std::size_t i = 0; i < kStampLength; ++i) {
    const bool digit = line[i] >= '0' && line[i] <= '9';
    if (form[i] == 'n' ? !digit : line[i] != form[i]) return false;
  }
  return true;
}

// Expects an empty line, the header, the rule and then the body, and returns the first departure
// from that.
std::string MessageProblem(char id, const std::string& bytes) {
  const std::string name = MessageFileName(id);
  if (!bytes.ends_with("\r\n")) return name + " does not end in CR LF";
  const std::vector<std::string> lines = CrLfLines(bytes);
  // CrLfLines adds no empty line after the last CR LF, so three lines mean the file stops at the
  // rule. This check also makes the indexes 0 to 2 below valid.
  if (lines.size() < 4) return name + " has no body line";
  if (!lines[0].empty()) return name + ": the first line is not empty";
  // The slot's character directly follows the colour code: for slot 5 the line starts with
  // "|11WALLNOTE 1.0R MESSAGE |155".
  if (!lines[1].starts_with("|11WALLNOTE 1.0R MESSAGE |15" + std::string(1, id)) ||
      lines[1].find("|11FROM: |15") == std::string::npos) {
    return name + ": no header of its slot";
  }
  if (lines[2] != kStoredRule && lines[2] != kStoredRule + "|15") return name + ": no rule line";
  for (const std::string& line : lines) {
    // The split removed every CR LF pair, so a CR or LF still here stands alone, as in "a\nb".
    if (line.find_first_of("\r\n") != std::string::npos) return name + ": a lone CR or LF";
  }
  return "";
}

}  // namespace

std::string A(int fg, int bg) { return Ansi(fg, bg); }

void WriteCallerDropFile(const std::string& path, const std::string& first, const std::string& last,
                         int level) {
  WriteDropFile(path, first, last, "COM1", "38400 BAUD,N,8,1", 1, level);
}

void WriteWholeBoard(const std::string& author) {
  MessageRecord message{'0', author, {"an old message", "of two lines"}, ""};
  for (char id : kSlotIds) {
    message.slotId = id;
    WriteFileBytes(MessageFileName(id), FormatMessageFile(message, MessageForm::kInitial));
  }
  WriteFileBytes("wallnote.asn", FormatAssignmentFile(DefaultAssignments()));
}

void WriteBoardSetup() {
  WriteFileBytes("wallnote.cfg", kTestConfig);
  WriteDropFile("sysop.def", "Alex", "Keeper", "COM1", "38400 BAUD,N,8,1", 1, 255);
  WriteCallerDropFile("caller.def", "John", "Smith");
}

DoorProcess StartVisit(const std::string& dropFile,
                       std::vector<std::pair<std::string, std::string>> env) {
  return DoorProcess(CallerLine::kStdioPty, {dropFile}, std::move(env));
}

template <typename CallerEnd>
void EnterBoard(CallerEnd& door, bool sysop) {
  door.ReadUntil("Press any key to continue...");
  door.Send("x");
  door.ReadUntil(MainPrompt(sysop));
}

template <typename CallerEnd>
void TypeMessage(CallerEnd& door, bool sysop, char slot, const std::vector<std::string>& lines) {
  // The slot is a single key without CR. The sysop flag must match the caller's level, as it picks
  // the prompt waited for.
  door.Send("e");
  door.ReadUntil(std::string(sysop ? "(!)Global: " : "Message To Edit (0-9,A-Z): ") + A(13));
  door.Send(std::string(1, slot));
  for (const std::string& line : lines) {
    door.ReadUntil(A(13) + ":" + A(15));
    door.Send(line + "\r");
  }
  // Two lines answer two prompts in the loop; this third prompt takes the empty line.
  door.ReadUntil(A(13) + ":" + A(15));
  door.Send("\r");
  door.ReadUntil("Save Your Message? " + A(11) + "[Yes] " + A(13));
}

template <typename CallerEnd>
void SaveMessage(CallerEnd& door, bool sysop, char slot, const std::vector<std::string>& lines) {
  TypeMessage(door, sysop, slot, lines);
  door.Send("y");
  door.ReadUntil("Saved!\r\n");
  door.ReadUntil(MainPrompt(sysop));
}

template <typename CallerEnd>
std::string ReadAllMessages(CallerEnd& door, bool sysop) {
  door.Send("r");
  door.ReadUntil(" to Read? " + A(13));
  door.Send(".");
  // The wait above has already consumed the question, so the returned text starts after it.
  return door.ReadUntil(MainPrompt(sysop));
}

template <typename CallerEnd>
int QuitVisit(CallerEnd& door) {
  door.Send("q");
  // Reads the farewell before waiting, since a door blocked on unread output might not reach its
  // exit.
  door.ReadToEnd();
  return door.Wait();
}

// The caller's ends the steps are written for.
template void EnterBoard(DoorProcess&, bool);
template void TypeMessage(DoorProcess&, bool, char, const std::vector<std::string>&);
template void SaveMessage(DoorProcess&, bool, char, const std::vector<std::string>&);
template std::string ReadAllMessages(DoorProcess&, bool);
template int QuitVisit(DoorProcess&);
// The template bodies are visible only in this file, so another type of caller's end needs its own
// five instantiations here to link.
template void EnterBoard(RloginCall&, bool);
template void TypeMessage(RloginCall&, bool, char, const std::vector<std::string>&);
template void SaveMessage(RloginCall&, bool, char, const std::vector<std::string>&);
template std::string ReadAllMessages(RloginCall&, bool);
template int QuitVisit(RloginCall&);

void AssignToUser(DoorProcess& door, char slot, const std::string& user) {
  StartAssignment(door, slot, user);
  FinishAssignment(door);
}

void StartAssignment(DoorProcess& door, char slot, const std::string& user) {
  door.Send("a");
  door.ReadUntil("uit? " + A(13));
  door.Send("u");
  door.ReadUntil("Assign to User: " + A(15));
  // Only the name is a typed line ending in CR; the other answers are single keys.
  door.Send(user + "\r");
  door.ReadUntil("? " + A(13));
  door.Send(std::string(1, slot));
  // Passing this text first ties the next "uit? " to the menu shown after the slot was taken.
  door.ReadUntil("Press Q To Save.\r\n");
  door.ReadUntil("uit? " + A(13));
  door.Send("q");
  door.ReadUntil("Save? " + A(11) + "[Yes] " + A(13));
}

void FinishAssignment(DoorProcess& door) {
  // Enter takes the bracketed default, Yes.
  door.Send("\r");
  door.ReadUntil("Changes Saved.\r\n");
  door.ReadUntil(MainPrompt(true));
}

void ViewLogAndReset(DoorProcess& door, bool reset) {
  StartLogReset(door);
  FinishLogReset(door, reset);
}

void StartLogReset(DoorProcess& door) {
  door.Send("l");
  const std::string pressKey = "Press any key to continue...";
  // A long log stops at the More prompt, a short one goes straight to the key prompt. The returned
  // text ends with whichever came first, and n skips the remaining pages.
  if (door.ReadUntilAny({kMorePrompt, pressKey}).ends_with(kMorePrompt)) {
    door.Send("n");
    door.ReadUntil(pressKey);
  }
  door.Send("x");
  door.ReadUntil("Reset log? " + A(11) + "[No] " + A(13));
}

void FinishLogReset(DoorProcess& door, bool reset) {
  door.Send(reset ? "y" : "n");
  door.ReadUntil(MainPrompt(true));
}

void InitializeBoard(DoorProcess& door) {
  door.Send("i");
  door.ReadUntil("[No] " + A(13));
  // The default is No, so this needs an explicit y.
  door.Send("y");
  door.ReadUntil(MainPrompt(true));
}

// "a\r\nb\r\n" gives "a" and "b", "\r\n" gives one empty line, and empty input gives none.
std::vector<std::string> CrLfLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(at));
      break;
    }
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// Cuts by length without checking for a stamp; a line of 22 characters or fewer comes back whole.
std::string LogText(const std::string& line) {
  return line.size() > kStampLength ? line.substr(kStampLength) : line;
}

std::string BoardProblem(bool missingBoardOk) {
  namespace fs = std::filesystem;
  if (!fs::exists("wallnote.asn")) {
    // Returns before the messages and the log are looked at, so leftovers of those go unreported
    // here.
    if (missingBoardOk) return "";
    return "wallnote.asn is missing";
  }
  const std::string rights = ReadFileBytes("wallnote.asn");
  // The count alone is not enough: 35 whole lines and a cut last one also make 36.
  if (!rights.ends_with("\r\n") || CrLfLines(rights).size() != kSlotCount) {
    return "wallnote.asn does not hold 36 CR LF lines";
  }
  for (char id : kSlotIds) {
    if (!fs::exists(MessageFileName(id))) return MessageFileName(id) + " is missing";
    std::string problem = MessageProblem(id, ReadFileBytes(MessageFileName(id)));
    if (!problem.empty()) return problem;
  }
  // A missing or empty log is accepted, as a new board has none.
  if (fs::exists("wallnote.log")) {
    const std::string log = ReadFileBytes("wallnote.log");
    if (!log.empty() && !log.ends_with("\r\n")) return "the log ends in half a line";
    for (const std::string& line : CrLfLines(log)) {
      // The check of the log's end cannot see damage further up, so each line must carry its own
      // stamp and text.
      if (!IsStamp(line) || line.find_first_of("\r\n") != std::string::npos) {
        return "a log line that is not whole: " + line;
      }
    }
  }
  return "";
}

}  // namespace wallnote
