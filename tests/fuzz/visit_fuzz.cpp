// A whole visit on the in-memory line, driven by any keys from the caller and
// the local keyboard, on a fresh or an existing board. Whatever the keys do,
// the visit ends (the script running out is a hang-up) without a fatal error,
// and every data file left behind is whole: 36 message files in their header
// form, wallnote.asn of 36 CR LF lines, the log of whole time-stamped lines,
// and no temporary file.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>

#include "board/initialize.h"
#include "door/leave_door.h"
#include "door/logon.h"
#include "door/main_menu.h"
#include "fuzz_folder.h"
#include "ownership/assignment_table.h"
#include "platform/failures.h"
#include "testing/board_files.h"
#include "testing/door_fixture.h"
#include "visit/door.h"
#include "visit/slots.h"

namespace wallnote {
namespace {

// The files of one board, by name.
using Board = std::map<std::string, std::string>;

void RemoveEverything() {
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    std::filesystem::remove_all(entry.path());
  }
}

Board ReadBoard() {
  Board board;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    board[entry.path().filename().string()] = ReadFileBytes(entry.path().filename().string());
  }
  return board;
}

// The lines of a file that must end every line in CR LF; a last line without
// one, or a lone LF, fails.
std::vector<std::string> CrLfLines(const std::string& name, const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) {
      std::fprintf(stderr, "%s: %s\n", name.c_str(), bytes.c_str());
      fuzz::Fail("a file that does not end in CR LF");
    }
    lines.push_back(bytes.substr(at, end - at));
    if (lines.back().find_first_of("\r\n") != std::string::npos) {
      std::fprintf(stderr, "%s: %s\n", name.c_str(), bytes.c_str());
      fuzz::Fail("a lone CR or LF inside a line");
    }
    at = end + 2;
  }
  return lines;
}

void CheckMessageFile(char id, const std::string& bytes, int maxLines) {
  const std::string name = MessageFileName(id);
  std::vector<std::string> lines = CrLfLines(name, bytes);
  if (lines.size() < 4) fuzz::Fail("a message file without a body line");
  const bool edited = lines[2] == kStoredRule + "|15";
  if (!lines[0].empty()) fuzz::Fail("a message file whose first line is not empty");
  if (!lines[1].starts_with("|11WALLNOTE 1.0R MESSAGE |15" + std::string(1, id))) {
    fuzz::Fail("a message header of another slot or form");
  }
  if (lines[1].find("|11FROM: |15") == std::string::npos) fuzz::Fail("a header without FROM");
  if (!edited && lines[2] != kStoredRule) fuzz::Fail("a broken rule line");
  const std::size_t body = lines.size() - 3;
  if (edited && body > static_cast<std::size_t>(maxLines)) fuzz::Fail("more lines than allowed");
  for (std::size_t i = 3; edited && i < lines.size(); ++i) {
    // Prefix of at most "|15" or a filter's code, 78 typed bytes, "|16".
    if (!lines[i].ends_with("|16") || lines[i].size() > 3 + 78 + 3) {
      fuzz::Fail("an edited body line out of its form");
    }
  }
}

void CheckBoard(int maxLines) {
  Board board = ReadBoard();
  for (char id : kSlotIds) {
    auto file = board.find(MessageFileName(id));
    if (file == board.end()) fuzz::Fail("a message file is missing");
    CheckMessageFile(id, file->second, maxLines);
    board.erase(file);
  }
  std::vector<std::string> rights = CrLfLines("wallnote.asn", board["wallnote.asn"]);
  if (rights.size() != kSlotCount) fuzz::Fail("wallnote.asn does not hold 36 lines");
  for (const std::string& entry : rights) {
    if (entry.empty() || std::string_view("APSU").find(entry[0]) == std::string_view::npos) {
      fuzz::Fail("an assignment entry of no kind");
    }
  }
  board.erase("wallnote.asn");
  for (const std::string& line : CrLfLines("wallnote.log", board["wallnote.log"])) {
    if (!line.starts_with(kFixedStamp) || line.size() == kFixedStamp.size()) {
      fuzz::Fail("a log line without its time stamp or text");
    }
  }
  board.erase("wallnote.log");
  board.erase("wallnote.col");
  board.erase("wallnote.hlp");
  board.erase("wallnote.lck");  // the board lock, kept for good
  board.erase("history");       // the versions of the message files
  for (const auto& [name, bytes] : board) {
    std::fprintf(stderr, "left behind: %s\n", name.c_str());
    fuzz::Fail("a file that is not the board's");
  }
}

}  // namespace
}  // namespace wallnote

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace wallnote;
  fuzz::EnterScratchFolder();
  RemoveEverything();
  FuzzedDataProvider input(data, size);
  const std::uint8_t flags = input.ConsumeIntegral<std::uint8_t>();
  const int maxLines = std::array<int, 4>{10, 1, 3, 0}[flags >> 6];

  TestDevices devices;
  Caller caller;
  caller.callerName = (flags & 0x20) != 0 ? "Mary Jones" : "John Smith";
  caller.securityLevel = (flags & 1) != 0 ? 255 : 10;
  caller.graphicsMode = (flags & 2) != 0 ? 1 : 0;
  caller.comPort = 1;
  caller.baudRate = 38400;
  caller.dataBits = 8;
  caller.bbsName = "The Lakeside BBS";
  Configuration config;
  config.newMessageFile = "new.msg";
  config.sysopLevel = 100;
  config.maxLines = maxLines;
  caller.isSysop = caller.securityLevel >= config.sysopLevel;
  devices.terminal.SetGraphicsMode(caller.graphicsMode);
  AssignmentTable assignments = DefaultAssignments();
  FilterTable filters;
  Door door(caller, config, devices.terminal, devices.link, devices.clock, devices.random,
            assignments, filters);

  if ((flags & 4) != 0) {
    // An existing board with one right of every kind. The board is made once
    // and copied for every run: making it each time would be most of the run.
    static const Board made = [&door] {
      CreateDataFiles(door, VersionKind::kCreation);
      Board files;
      for (char id : kSlotIds) files[MessageFileName(id)] = ReadFileBytes(MessageFileName(id));
      files["wallnote.log"] = ReadFileBytes("wallnote.log");
      RemoveEverything();
      return files;
    }();
    for (const auto& [name, bytes] : made) fuzz::PutFile(name, bytes);
    AssignmentTable rights = DefaultAssignments();
    rights.Entry(1) = "PSECRET";
    rights.Entry(2) = "S50";
    rights.Entry(3) = "UJOHN SMITH";
    rights.Entry(4) = "UMARY JONES";
    rights.Entry(5) = "S-3";
    fuzz::PutFile("wallnote.asn", FormatAssignmentFile(rights));
    devices.link.TakeSent();
  }
  if ((flags & 8) != 0)
    fuzz::PutFile("wallnote.col", "Rainbow,12,14\r\nFire,04,12,14\r\nEmpty\r\n");
  if ((flags & 16) != 0) fuzz::PutFile("wallnote.hlp", "Help line one\r\n|12Help line two\r\n");

  // 0xF0 and the next byte: a local key; 0xF1 and the next byte: a local key
  // without a character (a scan code); any other byte: the caller's.
  while (input.remaining_bytes() > 0) {
    const std::uint8_t byte = input.ConsumeIntegral<std::uint8_t>();
    if ((byte == 0xF0 || byte == 0xF1) && input.remaining_bytes() > 0) {
      const char next = static_cast<char>(input.ConsumeIntegral<std::uint8_t>());
      devices.keys.Local(byte == 0xF0 ? std::string(1, next) : std::string{'\0', next});
    } else {
      devices.keys.Caller(std::string(1, static_cast<char>(byte)));
    }
  }

  try {
    RunLogon(door);
    RunMainMenu(door);
    LeaveDoor(door);
  } catch (const HangUp&) {
    // The keys ran out: the caller has gone.
  } catch (const FatalError& error) {
    std::fprintf(stderr, "Error %d at location %d\n", error.code(),
                 static_cast<int>(error.location()));
    fuzz::Fail("a fatal error on a sound board");
  }
  CheckBoard(maxLines);
  return 0;
}
