// The sysop's shell tools against callers on the line: a ban set while a
// caller types holds at that caller's save, and one --revert undoes what a
// vandal's visit wrote over several slots.
#include <gtest/gtest.h>

#include "board_visits.h"
#include "rlogin_call.h"
#include "shell_process.h"
#include "testing/caller_texts.h"
#include "testing/fakes.h"
#include "visit/message_file.h"
#include "visit/slots.h"

namespace wallnote {
namespace {

// Every message file of the board, one after the other.
std::string MessageFiles() {
  std::string files;
  for (const char id : kSlotIds) files += ReadFileBytes(MessageFileName(id));
  return files;
}

// The log's lines without their stamps.
std::vector<std::string> LogTexts() {
  std::vector<std::string> texts;
  for (const std::string& line : CrLfLines(ReadFileBytes("wallnote.log"))) {
    texts.push_back(LogText(line));
  }
  return texts;
}

bool Logged(const std::string& text) {
  const std::vector<std::string> texts = LogTexts();
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

class ModerationE2eTest : public ::testing::Test {
 protected:
  ModerationE2eTest() {
    WriteBoardSetup();
    WriteWholeBoard();
  }

  ScopedTempDir dir;
};

TEST_F(ModerationE2eTest, CallersBannedFromTheShellWhileTheyTypeCannotSave) {
  WriteFileBytes("wallnote.bbs", "[LKS]\nfrom = 127.0.0.1\n");
  // John Smith on a BBS's node, and Mary Jones of the Lakeside BBS through
  // the door server, each at the save question of an edit.
  DoorProcess john = StartVisit("caller.def");
  EnterBoard(john, false);
  TypeMessage(john, false, '5', {"words of john"});
  RloginCall mary;
  mary.Send(Handshake("", "mary jones", "ansi/38400"));
  EnterBoard(mary, false);
  TypeMessage(mary, false, '6', {"words of mary"});
  const std::string board = MessageFiles();

  struct Ban {
    std::vector<std::string> arguments;
    const char* said;
  };
  const Ban bans[] = {
      {{"--ban", "JOHN  smith"}, "JOHN  smith is banned.\n"},
      {{"--ban", "[lks]", "2099-12-31"}, "[lks] is banned until the end of 2099-12-31.\n"},
  };
  for (const Ban& ban : bans) {
    const ShellRun run = RunWallnote(ban.arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, ban.said);
    EXPECT_EQ(run.err, "");
  }
  EXPECT_EQ(ReadFileBytes("wallnote.ban"), "JOHN  smith\n[lks] until 2099-12-31\n");

  const std::string refused = "\r\n" + A(12) + "Sorry, You May Not Write On This Wall.\r\n";
  john.Send("y");
  const std::string johnSaw = john.ReadUntil(MainPrompt(false));
  EXPECT_NE(johnSaw.find("Saving Message 5... " + refused), std::string::npos) << johnSaw;
  EXPECT_EQ(johnSaw.find("Saved!"), std::string::npos) << johnSaw;
  mary.Send("y");
  const std::string marySaw = mary.ReadUntil(MainPrompt(false));
  EXPECT_NE(marySaw.find("Saving Message 6... " + refused), std::string::npos) << marySaw;
  EXPECT_EQ(marySaw.find("Saved!"), std::string::npos) << marySaw;
  EXPECT_EQ(MessageFiles(), board);

  // At E now, before a slot is asked for.
  john.Send("e");
  EXPECT_NE(
      john.ReadUntil(MainPrompt(false))
          .find("Edit Message\r\n\r\n" + A(12) + "Sorry, You May Not Write On This Wall.\r\n"),
      std::string::npos);
  EXPECT_EQ(QuitVisit(john), 0);
  EXPECT_EQ(QuitVisit(mary), 0);
  EXPECT_EQ(MessageFiles(), board);
  for (const char* text : {"*** BAN SET: JOHN  smith", "*** BAN SET: [lks]",
                           "*** BANNED: John Smith", "*** BANNED: mary jones [LKS]"}) {
    EXPECT_TRUE(Logged(text)) << text << "\n" << ReadFileBytes("wallnote.log");
  }
}

TEST_F(ModerationE2eTest, RevertUndoesAVandalsVisitInOneCommand) {
  const std::string before = MessageFiles();
  DoorProcess john = StartVisit("caller.def");
  EnterBoard(john, false);
  SaveMessage(john, false, '3', {"choir practice is on thursday"});
  QuitVisit(john);
  const std::string johns = ReadFileBytes("wallnote.an3");

  WriteCallerDropFile("vandal.def", "Vic", "Vandal");
  DoorProcess vic = StartVisit("vandal.def");
  EnterBoard(vic, false);
  for (const char slot : {'3', '5', '7', '7'}) SaveMessage(vic, false, slot, {"scrawl"});
  QuitVisit(vic);

  const ShellRun run = RunWallnote({"--revert", "vic vandal"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "Message 3 is version 2 again, kept as version 4.\n"
            "Message 5 is version 1 again, kept as version 3.\n"
            "Message 7 is version 1 again, kept as version 4.\n");
  EXPECT_EQ(run.err, "");
  std::string expected = before;
  const std::size_t size3 = ReadFileBytes("wallnote.an0").size();
  expected.replace(3 * size3, size3, johns);  // every initial file is as long
  EXPECT_EQ(MessageFiles(), expected);
  const std::vector<std::string> texts = LogTexts();
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(texts.end() - 3, texts.end()),
            (std::vector<std::string>{"*** RESTORED: MESSAGE 3 VERSION 2",
                                      "*** RESTORED: MESSAGE 5 VERSION 1",
                                      "*** RESTORED: MESSAGE 7 VERSION 1"}));
  EXPECT_EQ(BoardProblem(), "");
}

}  // namespace
}  // namespace wallnote
