/*
 * Runs the whole assign command on typed keys and compares what it leaves behind: the exact bytes
 * sent to the terminal, wallnote.asn, the log and the visit's table. The helpers at the top build
 * pieces of the expected screen, and the tests join them in the order of the turns. A test makes
 * its door with SysopDoor, queues the keys and only then calls AssignCommand, which reads them
 * from that queue. The merge test runs a second node's command in the middle of the first.
 */
#include "ownership/assign_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "platform/files.h"
#include "sysop/activity_log.h"
#include "testing/board_files.h"
#include "testing/door_fixture.h"
#include "visit/file_names.h"
#include "visit/slots.h"

namespace wallnote {
namespace {

const std::string kMask = "\xFE";

// Spells out the colour codes around a key, so a change in how key choices are drawn shows up in
// each test that compares the screen.
std::string Bracketed(const std::string& key, const std::string& word) {
  return Ansi(10, 0) + "[" + Ansi(15, 1) + key + Ansi(10, 0) + "]" + Ansi(11, 0) + word;
}

// Starts with the line end that sets a turn apart and ends in the colour the chosen word is echoed
// in.
std::string KindPrompt() {
  return "\r\n" + Ansi(11, 0) + "Assign By " + Bracketed("A", "nyone, ") +
         Bracketed("P", "assword, ") + Bracketed("S", "ecurity, ") + Bracketed("U", "ser or ") +
         Bracketed("Q", "uit? ") + Ansi(13, 0);
}

std::string SlotPrompt() {
  return "\r\n" + Ansi(11, 0) + "Assign " + Bracketed("!", "Globally or to Message ") +
         Bracketed("0-9,A-Z", "? ") + Ansi(13, 0);
}

// Holds the echo of the choice as well as the confirmation, since the command sends both after the
// slot key.
std::string ToSlot(char id) {
  const std::string message = "Message " + std::string(1, id);
  return message + "\r\n\r\n" + Ansi(14, 0) + message + " Re-Assigned. Press Q To Save.\r\n";
}

const std::string kToAll =
    "Globally\r\n\r\n" + Ansi(14, 0) + "All Messages Re-Assigned. Press Q To Save.\r\n";

// The password questions with what each of the two lines echoed.
std::string PasswordPair(const std::string& first, const std::string& second) {
  return Ansi(14, 0) + "Password For Message (10 Chars Max): " + Ansi(15, 0) + first + "\r\n" +
         Ansi(14, 0) + "          Re-enter for verification: " + Ansi(15, 0) + second + "\r\n";
}

// The first question alone: an empty answer to it ends the turns before the second is asked.
std::string FirstPassword(const std::string& echo) {
  return Ansi(14, 0) + "Password For Message (10 Chars Max): " + Ansi(15, 0) + echo + "\r\n";
}

const std::string kMismatch = "\r\n" + Ansi(12, 0) +
                              "Passwords do not match. Re-enter password or press return to "
                              "abort.\r\n\r\n";

// No colour code stands between question and echo, unlike in the password and user questions,
// because the command sets none there.
std::string LevelQuestion(const std::string& echo) {
  return "Security Level\r\n\r\n" + Ansi(14, 0) +
         "Security Level Required To Edit Message (1-255): " + echo + "\r\n";
}

std::string UserQuestion(const std::string& echo) {
  return "User\r\n\r\n" + Ansi(14, 0) + "Assign to User: " + Ansi(15, 0) + echo + "\r\n";
}

// The argument is the answer echoed, not the preset one: [Yes] appears in both cases, as the
// command asks with yes preset.
std::string SaveQuestion(bool yes) {
  return "\r\n" + Ansi(14, 0) + "Changes Were Made. Save? " + Ansi(11, 0) + "[Yes] " + Ansi(13, 0) +
         (yes ? "Yes\r\n" : "No\r\n");
}

const std::string kSaved = "\r\n" + Ansi(15, 0) + "Changes Saved.\r\n";
// The colour code comes before the line end here but after it in kSaved, following the order in
// which Finish sends them.
const std::string kNotSaved = Ansi(15, 0) + "\r\nChanges Not Saved.\r\n";
const std::string kNoChanges = "\r\n" + Ansi(14, 0) + "No Changes Made.\r\n";

std::string Masks(int n) {
  std::string masks;
  for (int i = 0; i < n; ++i) masks += kMask;
  return masks;
}

// A default file with one slot changed: the bytes wallnote.asn should hold.
std::string FileWith(char id, const std::string& entry) {
  std::string file;
  // Slots run from 1 to kSlotCount, one entry to a line, so the line number in the file is the
  // slot number.
  for (int n = 1; n <= kSlotCount; ++n) file += (SlotId(n) == id ? entry : "A") + "\r\n";
  return file;
}

Door& SysopDoor(DoorTest& t) {
  t.caller.securityLevel = 100;
  WriteFileBytes("wallnote.asn", AllAnyone());
  return t.MakeDoor();
}

// Each case makes one assignment, quits and accepts the save, so that screen, file, table and log
// can all be checked for it.
TEST(AssignCommandTest, EachKindToOneSlotThenSave) {
  struct Case {
    std::string keys;   // up to and including the slot key
    std::string shown;  // between the first kind prompt and the slot prompt
    char id;
    std::string entry;
    std::string logged;
  };
  // Passwords are compared in capitals, so secret and SeCrEt agree and PSECRET is stored. As abc
  // and abd differ, both questions come again and xyz is kept. For 256 the 6 is refused with a
  // bell, since it would pass 255, and 25 remains. In O'Brien-2 the \x7f rubs out the 2, echoed as
  // backspace, blank, backspace; the 3 stands in a literal of its own because the hex escape would
  // otherwise take it in as a digit.
  const Case cases[] = {
      {"a5", "Anyone\r\n", '5', "A", "ANYONE MESSAGE 5"},
      {"psecret\rSeCrEt\rb", "Password\r\n\r\n" + PasswordPair(Masks(6), Masks(6)), 'B', "PSECRET",
       "PASSWORD (..........) MESSAGE B"},
      {"Pabc\rabd\rxyz\rxyz\r0",
       "Password\r\n\r\n" + PasswordPair(Masks(3), Masks(3)) + kMismatch +
           PasswordPair(Masks(3), Masks(3)),
       '0', "PXYZ", "PASSWORD (..........) MESSAGE 0"},
      {"s007\rz", LevelQuestion("007"), 'Z', "S7", "SECURITY LEVEL (7) MESSAGE Z"},
      {"s256\rK", LevelQuestion("25\a"), 'K', "S25", "SECURITY LEVEL (25) MESSAGE K"},
      {"s255\r9", LevelQuestion("255"), '9', "S255", "SECURITY LEVEL (255) MESSAGE 9"},
      {"u  john smith \rj", UserQuestion("  john smith "), 'J', "UJOHN SMITH",
       "USER (JOHN SMITH) MESSAGE J"},
      {"u   \r1", UserQuestion("   "), '1', "U", "USER () MESSAGE 1"},
      {"uO'Brien-2\x7f"
       "3\r1",
       UserQuestion("O'Brien-2\b \b3"), '1', "UO'BRIEN-3", "USER (O'BRIEN-3) MESSAGE 1"},
  };
  for (const Case& c : cases) {
    // A new fixture for each case: the log is compared whole, so lines left by an earlier case
    // would fail it.
    DoorTest t;
    Door& door = SysopDoor(t);
    // The q ends the turns, and Enter takes the preset yes of the save question.
    t.devices.keys.Type(c.keys + "q\r");
    AssignCommand(door);
    EXPECT_EQ(t.Sent(), "Assign Messages\r\n" + KindPrompt() + c.shown + SlotPrompt() +
                            ToSlot(c.id) + KindPrompt() + "Quit\r\n" + SaveQuestion(true) + kSaved)
        << c.keys;
    EXPECT_EQ(ReadFileBytes("wallnote.asn"), FileWith(c.id, c.entry)) << c.keys;
    EXPECT_EQ(door.assignments.Entry(SlotNumber(c.id)), c.entry) << c.keys;
    EXPECT_EQ(ReadFileBytes(kLogFile), kFixedStamp + "*** ASSIGNED: " + c.logged + "\r\n" +
                                           kFixedStamp + "*** ASSIGNED: CHANGES SAVED\r\n")
        << c.keys;
  }
}

TEST(AssignCommandTest, SavedFileIsForTheOwnerOnly) {
  DoorTest t;
  Door& door = SysopDoor(t);
  t.devices.keys.Type("s20\r!q\r");
  AssignCommand(door);
  std::string all;
  for (int n = 0; n < kSlotCount; ++n) all += "S20\r\n";
  EXPECT_EQ(ReadFileBytes("wallnote.asn"), all);
  struct stat info {};
  ASSERT_EQ(stat("wallnote.asn", &info), 0);
  // The mask leaves the permission bits alone. 0600 is read and write for the owner and nothing
  // for the group or others, which matters because the table holds passwords.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(AssignCommandTest, LaterAssignmentsOverrideEarlierOnes) {
  DoorTest t;
  Door& door = SysopDoor(t);
  // Wrong keys at both key prompts only ring the bell; Enter is no choice there.
  t.devices.keys.Type("x\rs20\r\r!ugeorge\rcaqq\r");
  // At the kind prompt x and Enter ring twice, and the spare Enter after s20 rings once at the
  // slot prompt. After the global S20, GEORGE gets C and anyone gets Q: of the two q keys the
  // first picks the slot and the second quits.
  AssignCommand(door);
  EXPECT_EQ(t.Sent(), "Assign Messages\r\n" + KindPrompt() + "\a\a" + LevelQuestion("20") +
                          SlotPrompt() + "\a" + kToAll + KindPrompt() + UserQuestion("george") +
                          SlotPrompt() + ToSlot('C') + KindPrompt() + "Anyone\r\n" + SlotPrompt() +
                          ToSlot('Q') + KindPrompt() + "Quit\r\n" + SaveQuestion(true) + kSaved);
  std::string expected;
  for (int n = 1; n <= kSlotCount; ++n) {
    const char id = SlotId(n);
    // The conditional yields a plain C string, so the line end must be a std::string for the + to
    // join them.
    expected += (id == 'C' ? "UGEORGE" : id == 'Q' ? "A" : "S20") + std::string("\r\n");
  }
  EXPECT_EQ(ReadFileBytes("wallnote.asn"), expected);
  EXPECT_EQ(ReadFileBytes(kLogFile), kFixedStamp +
                                         "*** ASSIGNED: SECURITY LEVEL (20) GLOBALLY\r\n" +
                                         kFixedStamp + "*** ASSIGNED: USER (GEORGE) MESSAGE C\r\n" +
                                         kFixedStamp + "*** ASSIGNED: ANYONE MESSAGE Q\r\n" +
                                         kFixedStamp + "*** ASSIGNED: CHANGES SAVED\r\n");
}

// In each case the first turn ends without a right, so the list of assignments stays empty and
// Finish does not ask about saving.
TEST(AssignCommandTest, EndingWithoutAChangeLogsNothing) {
  struct Case {
    std::string keys;
    std::string shown;  // after the first kind prompt
  };
  // An empty second password counts as a mismatch, and only an empty first one ends the turns. A
  // level of 000 has the value 0 and ends them too.
  const Case cases[] = {
      {"q", "Quit\r\n"},
      {"Q", "Quit\r\n"},
      {"p\r", "Password\r\n\r\n" + FirstPassword("")},
      {"pabc\rabd\r\r",
       "Password\r\n\r\n" + PasswordPair(Masks(3), Masks(3)) + kMismatch + FirstPassword("")},
      {"pabc\r\r\r",
       "Password\r\n\r\n" + PasswordPair(Masks(3), "") + kMismatch + FirstPassword("")},
      {"s\r", LevelQuestion("")},
      {"s000\r", LevelQuestion("000")},
      {"u\r", UserQuestion("")},
  };
  for (const Case& c : cases) {
    DoorTest t;
    Door& door = SysopDoor(t);
    t.devices.keys.Type(c.keys);
    AssignCommand(door);
    EXPECT_EQ(t.Sent(), "Assign Messages\r\n" + KindPrompt() + c.shown + kNoChanges) << c.keys;
    EXPECT_FALSE(FileExists(kLogFile)) << c.keys;
    EXPECT_EQ(ReadFileBytes("wallnote.asn"), AllAnyone()) << c.keys;
    EXPECT_FALSE(PathExists(kLockFile)) << c.keys << ": nothing was written, nothing locked";
    // A key left in the queue would mean that the command stopped before a question the case
    // expects.
    EXPECT_TRUE(t.devices.keys.empty()) << c.keys;
  }
}

// An empty value ends the turns but does not undo them: the right already given to slot 3 is still
// offered for saving, and here refused.
TEST(AssignCommandTest, AnEmptyAnswerStillOffersToSaveEarlierTurns) {
  const std::string before = FileWith('3', "S50");
  struct Case {
    std::string ending;
    std::string shown;  // after the second kind prompt
  };
  const Case cases[] = {
      {"p\r", "Password\r\n\r\n" + FirstPassword("")},
      {"s0\r", LevelQuestion("0")},
      {"u\r", UserQuestion("")},
      {"q", "Quit\r\n"},
  };
  for (const Case& c : cases) {
    DoorTest t;
    Door& door = SysopDoor(t);
    // SysopDoor has just written the all-anyone file, so file and table are both set by hand to
    // the state that a refused save must leave as it is.
    WriteFileBytes("wallnote.asn", before);
    door.assignments.Entry(SlotNumber('3')) = "S50";
    t.devices.keys.Type("u\xe9mile\r3" + c.ending + "N");
    AssignCommand(door);
    EXPECT_EQ(t.Sent(), "Assign Messages\r\n" + KindPrompt() + UserQuestion("\xe9mile") +
                            SlotPrompt() + ToSlot('3') + KindPrompt() + c.shown +
                            SaveQuestion(false) + kNotSaved)
        << c.ending;
    EXPECT_EQ(ReadFileBytes("wallnote.asn"), before) << c.ending;
    // The turns collect in a list of their own and reach the table only through a save, so it
    // still holds the old right.
    EXPECT_EQ(door.assignments.Entry(SlotNumber('3')), "S50") << c.ending;
    EXPECT_EQ(ReadFileBytes(kLogFile), kFixedStamp + "*** ASSIGNED: USER (\xe9MILE) MESSAGE 3\r\n" +
                                           kFixedStamp + "*** ASSIGNED: CHANGES NOT SAVED\r\n")
        << c.ending;
  }
}

TEST(AssignCommandTest, PasswordsNeverReachTheLog) {
  DoorTest t;
  Door& door = SysopDoor(t);
  t.devices.keys.Type("phidden\rhidden\r!qn");
  AssignCommand(door);
  const std::string log = ReadFileBytes(kLogFile);
  // Ten dots stand for a password of six letters, so the log does not tell its length either. The
  // first line is there although the save was refused, because a turn is logged when it is made.
  EXPECT_EQ(log, kFixedStamp + "*** ASSIGNED: PASSWORD (..........) GLOBALLY\r\n" + kFixedStamp +
                     "*** ASSIGNED: CHANGES NOT SAVED\r\n");
  // Looks for the capitals, the form in which the command keeps the password.
  EXPECT_EQ(t.Sent().find("HIDDEN"), std::string::npos);
}

// wallnote.asn with the given rights and every other slot as rest.
std::string Rights(const std::map<char, std::string>& rights, const std::string& rest = "A") {
  std::string file;
  for (char id : kSlotIds) file += (rights.contains(id) ? rights.at(id) : rest) + "\r\n";
  return file;
}

TEST(AssignCommandTest, ASaveMergesWithWhatAnotherNodeSavedMeanwhile) {
  struct Case {
    std::string keys;      // this node's turns, up to the save question
    std::string expected;  // wallnote.asn after both saved
  };
  // The other node's rights for slots 2 and 7 are in the file before these are applied. BOB on
  // slot 1 therefore makes three lines that differ from A. In the second case A replaces UMARY on
  // slot 2 and S50 stays on 7. In the third the global S9 covers both, and then BOB takes slot 2.
  const Case cases[] = {
      // An assignment to another slot keeps the other node's.
      {"ubob\r1q", Rights({{'1', "UBOB"}, {'2', "UMARY"}, {'7', "S50"}})},
      // The same slot: the later save wins, even with the text it had.
      {"a2q", Rights({{'7', "S50"}})},
      // A global assignment covers every slot, and later ones override it,
      // in the order made.
      {"s9\r!ubob\r2q", Rights({{'2', "UBOB"}}, "S9")},
  };
  for (const Case& c : cases) {
    DoorTest t;
    Door& door = SysopDoor(t);
    // Meanwhile the sysop of another node gives slot 2 to MARY and slot 7 to
    // level 50, and saves.
    OtherNode node(t);
    node.devices.keys.Type("umary\r2s50\r7q").Type("y");
    // The other node's whole command runs between this node's q and its y: after this node has
    // made its turns, but before it takes the lock and reads the file again. Run any earlier or
    // later, it would not test the merge of a save made in between.
    t.devices.keys.Type(c.keys).Then([&] { AssignCommand(node.door); }).Type("y");
    AssignCommand(door);
    EXPECT_EQ(ReadFileBytes("wallnote.asn"), c.expected) << c.keys;
    EXPECT_EQ(FormatAssignmentFile(door.assignments), c.expected)
        << c.keys << ": the visit's table becomes the merged file";
  }
}

}  // namespace
}  // namespace wallnote
