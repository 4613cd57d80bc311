// Every byte a caller can send, typed into the editor by each way in (a
// pseudo-terminal in code page 437 and in UTF-8, a telnet socket, the door
// server's RLogin), must leave a message file that holds only text and
// colours, and another caller reading it must be sent nothing that drives a
// terminal.
#include <gtest/gtest.h>

#include <regex>

#include "board_visits.h"
#include "platform/files.h"
#include "rlogin_call.h"
#include "testing/fakes.h"

namespace wallnote {
namespace {

using namespace std::string_literals;

// Bytes 0 to 255 but the line ends, in lines short enough for the editor,
// each starting with a letter so that no line is taken as the empty one
// that ends the message; nine lines in all, so that the empty line ends the
// message before the board's most (ten) would.
std::vector<std::string> EveryByteLines() {
  std::vector<std::string> lines(1, "x");
  for (int byte = 0; byte < 256; ++byte) {
    if (byte == '\r' || byte == '\n') continue;
    if (lines.back().size() == 40) lines.emplace_back("x");
    lines.back() += static_cast<char>(byte);
  }
  // A box piece before a letter from 0x80 to 0x9F is a C1 control on a UTF-8
  // terminal (0xC2 0x9B is CSI), typed as code page 437 bytes, and as the
  // UTF-8 characters a UTF-8 caller types for "┬Ç" and "┬¢".
  lines.emplace_back(
      "x\xC2\x9B"
      "6n \xC2\x1B\x85");
  lines.emplace_back(
      "x\xE2\x94\xAC\xC3\x87 \xE2\x94\xAC\xC2\xA2"
      "6n");
  return lines;
}

// Telnet sends a data byte 255 twice.
std::string TelnetData(const std::string& line) {
  std::string data;
  for (const char c : line) data += c == '\xff' ? "\xff\xff"s : std::string(1, c);
  return data;
}

// The first problem with what a message holds or sends: a byte below 28
// other than the line ends (once the door's own colour sequences are taken
// out), or 0xC2 before 0x80 to 0x9F.
std::string DrivingBytes(const std::string& bytes) {
  static const std::regex kColour("\x1b\\[[0-9;]*m");
  const std::string text = std::regex_replace(bytes, kColour, "");
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 28 && b != '\r' && b != '\n' && b != '\x07') {
      return "byte " + std::to_string(b) + " at " + std::to_string(i);
    }
    if (b == 0xC2 && i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      if (next >= 0x80 && next <= 0x9F)
        return "C2 " + std::to_string(next) + " at " + std::to_string(i);
    }
  }
  return "";
}

// The lines as a telnet client sends them.
std::vector<std::string> TelnetLines(const std::vector<std::string>& lines) {
  std::vector<std::string> data;
  for (const std::string& line : lines) data.push_back(TelnetData(line));
  return data;
}

class StoredBytesE2eTest : public ::testing::Test {
 protected:
  StoredBytesE2eTest() {
    WriteBoardSetup();
    WriteWholeBoard();
  }

  // The stored message, then what another caller reading the board is sent.
  void CheckStoredAndShown(const std::string& way) {
    const std::string stored = ReadFileBytes("wallnote.an5");
    EXPECT_NE(stored.find("JOHN SMITH"), std::string::npos) << way << ": not saved";
    EXPECT_EQ(DrivingBytes(stored), "") << way;
    DoorProcess reader = StartVisit("caller.def");
    EnterBoard(reader, false);
    const std::string shown = ReadAllMessages(reader, false);
    EXPECT_EQ(DrivingBytes(shown.substr(0, shown.rfind("\x1b[2J"))), "") << way;
    QuitVisit(reader);
  }

  ScopedTempDir dir;
};

TEST_F(StoredBytesE2eTest, EveryByteThroughTheEditorStoresOnlyText) {
  struct Case {
    const char* way;
    CallerLine line;
    const char* charset;
  };
  const Case cases[] = {
      {"pty, code page 437", CallerLine::kStdioPty, "cp437"},
      {"pty, UTF-8", CallerLine::kStdioPty, "utf-8"},
      {"telnet socket, code page 437", CallerLine::kTcpSocket, "cp437"},
      {"telnet socket, UTF-8", CallerLine::kTcpSocket, "utf-8"},
  };
  for (const Case& c : cases) {
    WriteWholeBoard();
    DoorProcess door(c.line, {"caller.def"},
                     {{"WALLNOTE_LINK", "stdio"}, {"WALLNOTE_CHARSET", c.charset}});
    EnterBoard(door, false);
    const bool telnet = c.line == CallerLine::kTcpSocket;
    SaveMessage(door, false, '5', telnet ? TelnetLines(EveryByteLines()) : EveryByteLines());
    QuitVisit(door);
    CheckStoredAndShown(c.way);
  }
}

TEST_F(StoredBytesE2eTest, EveryByteFromADoorServerCallerStoresOnlyText) {
  for (const char* charset : {"cp437", "utf-8"}) {
    WriteWholeBoard();
    WriteFileBytes("wallnote.bbs", "[LKS]\nfrom = 127.0.0.1\ncharset = "s + charset + "\n");
    RloginCall call;
    call.Send(Handshake("", "john smith", "ansi/38400"));
    EnterBoard(call, false);
    SaveMessage(call, false, '5', EveryByteLines());
    QuitVisit(call);
    const std::string stored = ReadFileBytes("wallnote.an5");
    EXPECT_NE(stored.find("JOHN SMITH [LKS]"), std::string::npos) << charset << stored;
    EXPECT_EQ(DrivingBytes(stored), "") << charset;
  }
}

}  // namespace
}  // namespace wallnote
