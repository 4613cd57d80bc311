/*
 * Drives EditMessage with scripted keys to show where each refusal takes effect and what it leaves
 * behind. A ban or a recent save stops the caller before the slot prompt, and both are checked
 * again at the save, since either can come about while the caller types. The tests look at the
 * three traces of a refusal: the line sent, the log entry and the slot's unchanged file.
 */
#include "board/write_refusals.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "board/edit_message.h"
#include "platform/files.h"
#include "testing/board_files.h"
#include "testing/door_fixture.h"
#include "visit/slots.h"

namespace wallnote {
namespace {

// Put into every slot, so a file that still equals this was not overwritten.
const std::string kOldFile = "\r\nold message\r\n";
const std::string kEditPrompt =
    "Edit Message\r\n\r\n" + Ansi(11, 0) + "Message To Edit (0-9,A-Z): " + Ansi(13, 0);

class WriteRefusalsTest : public ::testing::Test, public DoorTest {
 protected:
  WriteRefusalsTest() {
    for (char id : kSlotIds) WriteFileBytes(MessageFileName(id), kOldFile);
    WriteFileBytes("wallnote.asn", AllAnyone());
  }

  // An edit of slot 5 typed whole: the line, the empty line, Yes, and no
  // colouring.
  void TypeEdit(const std::string& line, const std::function<void()>& meanwhile = {}) {
    devices.keys.Type("5").Caller(line + "\r").Caller("\r");
    // Runs after the text is typed but before Yes is answered: the checks at the start have passed
    // and those at the save are still to come.
    if (meanwhile) devices.keys.Then(meanwhile);
    devices.keys.Type("yn");
  }

  std::string Log() { return ReadFileBytes("wallnote.log"); }
};

TEST_F(WriteRefusalsTest, ABannedCallerMayReadButNotWrite) {
  const std::string refused = Ansi(12, 0) + "Sorry, You May Not Write On This Wall.\r\n";
  struct Case {
    const char* banFile;
    bool banned;
  };
  // Names match regardless of case and of doubled spaces. The fixed clock stands on 1993-11-05, so
  // a ban until that day still holds and one until the day before has run out.
  const Case cases[] = {
      {"john  smith\r\n", true},
      {"# vandals\nJOHN SMITH until 1993-11-05\n", true},  // to the end of that day
      {"JOHN SMITH until 1993-11-04\n", false},
      {"[LKS]\n10.0.0.0/8\nMARY JONES\n", false},  // no tag, no address, another name
      {"", false},
  };
  for (const Case& c : cases) {
    WriteFileBytes("wallnote.ban", c.banFile);
    // Each case starts without a log, so a missing file afterwards proves that nothing was logged.
    std::filesystem::remove("wallnote.log");
    MakeDoor();
    // Only a caller who reaches the slot prompt needs a key, and Enter leaves it; a banned one is
    // refused before any key is read.
    if (!c.banned) devices.keys.Type("\r");
    EditMessage(*door);
    const std::string sent = Sent();
    if (c.banned) {
      EXPECT_EQ(sent, "Edit Message\r\n\r\n" + refused) << c.banFile;
      EXPECT_EQ(Log(), kFixedStamp + "*** BANNED: JOHN SMITH\r\n");
    } else {
      EXPECT_EQ(sent.substr(0, kEditPrompt.size()), kEditPrompt) << c.banFile;
      EXPECT_EQ(Log(), "<missing wallnote.log>");
    }
  }
}

TEST_F(WriteRefusalsTest, ABanAddedWhileTheCallerTypesHoldsAtTheSave) {
  MakeDoor();
  TypeEdit("hello", [] { WriteFileBytes("wallnote.ban", "[lks]\njohn smith\n"); });
  EditMessage(*door);
  // The "Saving Message" line is still open at this point, so a line end comes before the refusal.
  EXPECT_TRUE(Sent().ends_with(Ansi(10, 0) + "Saving Message 5... \r\n" + Ansi(12, 0) +
                               "Sorry, You May Not Write On This Wall.\r\n"));
  EXPECT_EQ(ReadFileBytes("wallnote.an5"), kOldFile);
  EXPECT_TRUE(Log().ends_with(kFixedStamp + "*** BANNED: JOHN SMITH\r\n")) << Log();
}

TEST_F(WriteRefusalsTest, AListedWordIsNeverStoredAndTheSysopIsNotChecked) {
  WriteFileBytes("wallnote.words", "bad\r\n");
  MakeDoor();
  // The colour code in the middle splits the word on the line, yet the entry "bad" must still
  // match.
  TypeEdit("|12b|14ad day");
  EditMessage(*door);
  EXPECT_TRUE(Sent().ends_with(Ansi(12, 0) + "Sorry, That Message Cannot Be Saved.\r\n"));
  EXPECT_EQ(ReadFileBytes("wallnote.an5"), kOldFile);
  EXPECT_EQ(Log(), kFixedStamp + "*** WORD REFUSED: MESSAGE 5 JOHN SMITH: bad\r\n");

  // Level 100 makes the same caller the sysop, and the very same text is now saved.
  caller.securityLevel = 100;
  MakeDoor();
  devices.keys.Type("5").Caller("|12b|14ad day\r").Caller("\r").Type("yn");
  EditMessage(*door);
  EXPECT_TRUE(Sent().ends_with("Saved!\r\n"));
}

TEST_F(WriteRefusalsTest, SavesOfOneCallerAreKeptApartAcrossNodes) {
  config.saveIntervalMinutes = 5;
  const std::string tooSoon = Ansi(12, 0) + "Sorry, You May Save Again In ";
  // Another node of the same caller saves slot 7 while this one types.
  OtherNode other(*this);
  MakeDoor();
  devices.keys.Type("5").Caller("mine\r").Caller("\r");
  // The other node's whole edit runs inside this node's wait for a key. Neither had a save behind
  // it when it started, so both got past the first check; only the check at the save can stop this
  // one.
  devices.keys.Then([&] {
    other.devices.keys.Type("7").Caller("theirs\r").Caller("\r").Type("yn");
    EditMessage(other.door);
  });
  devices.keys.Type("yn");
  EditMessage(*door);
  // The clock has not moved since the other node's save, so the full 5 minutes remain.
  EXPECT_TRUE(
      Sent().ends_with(Ansi(10, 0) + "Saving Message 5... \r\n" + tooSoon + "5 Minute(s).\r\n"));
  EXPECT_EQ(ReadFileBytes("wallnote.an5"), kOldFile);
  EXPECT_NE(ReadFileBytes("wallnote.an7"), kOldFile);
  EXPECT_TRUE(Log().ends_with(kFixedStamp + "*** RATE LIMITED: JOHN SMITH\r\n")) << Log();

  struct Case {
    int secondsLater;
    std::string sent;  // after "Edit Message" and its empty line
  };
  // Seconds left are 300, 59 and 0: shown as 5 minutes, rounded up to 1 minute, and no refusal at
  // all.
  const Case cases[] = {
      {0, tooSoon + "5 Minute(s).\r\n"},
      {241, tooSoon + "1 Minute(s).\r\n"},
      {300, Ansi(11, 0) + "Message To Edit (0-9,A-Z): "},
  };
  for (const Case& c : cases) {
    DateTime later = kFixedMoment;
    // Seconds carry into minutes, but minutes do not carry into hours, so the offsets must stay
    // within the fixed moment's hour. 241 seconds add 4 minutes and 1 second.
    later.second += c.secondsLater;
    later.minute += later.second / 60;
    later.second %= 60;
    devices.clock.Set(later);
    MakeDoor();
    // The refused cases end before a key is read; only the last one reaches the prompt and needs
    // Enter to leave it.
    if (!c.sent.starts_with(tooSoon)) devices.keys.Type("\r");
    EditMessage(*door);
    EXPECT_TRUE(Sent().starts_with("Edit Message\r\n\r\n" + c.sent)) << c.secondsLater;
  }

  // The sysop is never limited.
  devices.clock.Set(kFixedMoment);
  // With the clock back at the moment of the other node's save, an ordinary caller would have to
  // wait the full interval.
  caller.securityLevel = 100;
  MakeDoor();
  devices.keys.Type("5").Caller("sysop\r").Caller("\r").Type("yn");
  EditMessage(*door);
  const std::string sent = Sent();
  EXPECT_TRUE(sent.ends_with("Saved!\r\n")) << sent;
}

}  // namespace
}  // namespace wallnote
