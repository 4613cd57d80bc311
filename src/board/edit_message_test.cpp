/*
 * Runs the whole edit command against real files in the working folder, with scripted keys in
 * place of a caller, and checks the exact screen output, the stored message and the log. The
 * helpers at the top build the screen text in the order the command sends it: slot prompt, editor
 * hints, typed lines, save question. Slot files start with a known old text, so an unwanted write
 * is visible. Several tests change the rights file or end the visit partway, because the command
 * reads the right again before and during the save.
 */
#include "board/edit_message.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "platform/failures.h"
#include "platform/files.h"
#include "testing/board_files.h"
#include "testing/door_fixture.h"
#include "testing/fatal_error_text.h"
#include "visit/slots.h"

namespace wallnote {
namespace {

// Everything sent up to the slot answer for a caller who is not the sysop; a test appends what
// follows the key.
const std::string kCaller =
    "Edit Message\r\n\r\n" + Ansi(11, 0) + "Message To Edit (0-9,A-Z): " + Ansi(13, 0);
const std::string kSysop =
    "Edit Message\r\n\r\n" + Ansi(11, 0) + "Message To Edit (0-9,A-Z) or (!)Global: " + Ansi(13, 0);
// Seeds the slot files. It differs from anything a save would write, so finding it again proves
// the slot was left alone.
const std::string kOldFile = "\r\nold message\r\n";

// The hints and the ruler shown before the first line, for ten lines.
std::string Editor(const std::string& lines = "10", std::size_t firstIndent = 13) {
  // firstIndent follows the length of the centred first hint: with "10" it is 53 characters long
  // and starts after 13 blanks, with a one-digit limit it is 52 long and starts after 14.
  std::string ruler = " ";
  for (char k = '1'; k <= '7'; ++k) {
    ruler += Ansi(9, 0) + "...." + Ansi(11, 0) + ":" + Ansi(9, 0) + "...." + Ansi(15, 0) + k;
  }
  // Seven groups of ten columns and this tail of eight make 78, the longest line the editor
  // accepts.
  ruler += Ansi(9, 0) + "...." + Ansi(11, 0) + ":" + Ansi(9, 0) + "...\r\n";
  return "\r\n" + Ansi(14, 0) + std::string(firstIndent, ' ') +
         "Enter Your Message Now. You May Use Up To " + lines + " Line(s).\r\n" +
         std::string(5, ' ') +
         "Maximum 78 Characters Each Line. Press Return On A Blank Line To End.\r\n" +
         std::string(5, ' ') +
         "MCI Pipe Colors (|00-|23) are allowed, but will count as 3 characters.\r\n" + ruler;
}

// One line prompt and what the caller typed on it.
std::string Typed(const std::string& text) {
  // Typed("") is the blank line that ends a message before maxLines is reached.
  return Ansi(13, 0) + ":" + Ansi(15, 0) + text + "\r\n";
}

// The bracketed Yes is the default answer, which is why some tests answer with a bare Enter.
const std::string kSaveQuestion =
    "\r\n" + Ansi(14, 0) + "Save Your Message? " + Ansi(11, 0) + "[Yes] " + Ansi(13, 0);

class EditMessageTest : public ::testing::Test, public DoorTest {
 protected:
  // Gives the slots an entry that lets anyone edit, so tests about saving are not stopped by a
  // right. A test about rights rewrites wallnote.asn itself.
  EditMessageTest() {
    for (char id : kSlotIds) WriteFileBytes(MessageFileName(id), kOldFile);
    WriteFileBytes("wallnote.asn", AllAnyone());
  }
};

TEST(EditRightTest, EachKindAgainstEachCaller) {
  // Reaching the editor is the sign that the right was granted. The single blank line then ends
  // the command without a save question, so nothing is stored.
  const std::string editor = Editor() + Typed("");
  struct Case {
    std::string entry;
    std::string name;
    std::int32_t level;
    std::string password;  // typed in one burst, CR included
    std::string sent;      // after "Edit Message 5"
  };
  // An unrecognised "X" entry behaves like "A". Names and passwords match whatever their case, but
  // a password one letter too long fails. Level 50 satisfies "S50" and 49 does not. The level
  // branch sends a line end before it checks, hence the extra "\r\n" even on success; the sysop
  // rows lack it because the sysop skips that check altogether.
  const Case cases[] = {
      {"A", "MARY JONES", 1, "", editor},
      {"X", "MARY JONES", 1, "", editor},
      {"UJOHN SMITH", "John Smith", 1, "", editor},
      {"UJOHN SMITH", "MARY JONES", 1, "",
       "\r\n" + Ansi(12, 0) + "Sorry. Only " + Ansi(14, 0) + "JOHN SMITH" + Ansi(12, 0) +
           " May Edit This Message.\r\n"},
      {"UJOHN SMITH", "MARY JONES", 100, "", editor},
      {"PSECRET", "MARY JONES", 1, "secret\r",
       "\r\n" + Ansi(10, 0) + "Enter Password Required To Edit This Message: " + Ansi(15, 0) +
           std::string(6, '\xFE') + "\r\n" + editor},
      {"PSECRET", "MARY JONES", 1, "secrets\r",
       "\r\n" + Ansi(10, 0) + "Enter Password Required To Edit This Message: " + Ansi(15, 0) +
           std::string(7, '\xFE') + "\r\n\r\n" + Ansi(12, 0) + "Sorry, Password Is Incorrect.\r\n"},
      {"PSECRET", "MARY JONES", 100, "", editor},
      {"S50", "MARY JONES", 50, "", "\r\n" + editor},
      {"S50", "MARY JONES", 49, "",
       "\r\n" + Ansi(12, 0) + "Sorry, Higher Access Is Required To Edit This Message.\r\n"},
      {"S200", "MARY JONES", 100, "", editor},
  };
  for (const Case& c : cases) {
    // A new fixture for each case keeps one case's rights and output out of the next.
    DoorTest t;
    t.caller.callerName = c.name;
    t.caller.securityLevel = c.level;
    Door& door = t.MakeDoor();
    door.assignments.Entry(SlotNumber('5')) = c.entry;
    // The rights have to reach wallnote.asn as well as the table in memory, because
    // PassesEditRight rereads the file before it judges the entry.
    t.WriteRights();
    t.devices.keys.Type("5");
    if (!c.password.empty()) t.devices.keys.Caller(c.password);
    // A refused caller never gets a line prompt, so an Enter queued for that case would stay
    // unread and fail the check that the keys are used up.
    if (c.sent.ends_with(editor)) t.devices.keys.Type("\r");
    EditMessage(door);
    const std::string prompt = c.level >= 100 ? kSysop : kCaller;
    EXPECT_EQ(t.Sent(), prompt + "Edit Message 5\r\n" + c.sent) << c.entry << " " << c.level;
    EXPECT_TRUE(t.devices.keys.empty()) << c.entry << " " << c.level;
    EXPECT_FALSE(FileExists("wallnote.log")) << c.entry << " " << c.level;
    EXPECT_FALSE(FileExists("wallnote.an5")) << c.entry << " " << c.level;
  }
}

TEST_F(EditMessageTest, SlotPrompt) {
  struct Case {
    std::int32_t level;
    const char* keys;
    std::string sent;  // after the prompt
  };
  // For an ordinary caller "!" and "-" are both refused, giving two bells before "b" is taken as
  // slot B. The same "!" from the sysop opens the global edit, where a blank first line ends the
  // command.
  const Case cases[] = {
      {10, "\r", "\r\n"},
      {10, "!-b\r", "\a\aEdit Message B\r\n" + Editor() + Typed("")},
      {100, "!\r", "Global Edit\r\n\r\n" + Editor() + Typed("")},
      {100, "\r", "\r\n"},
  };
  for (const Case& c : cases) {
    caller.securityLevel = c.level;
    MakeDoor();
    devices.keys.Type(c.keys);
    EditMessage(*door);
    EXPECT_EQ(Sent(), (c.level >= 100 ? kSysop : kCaller) + c.sent) << c.keys;
    EXPECT_TRUE(devices.keys.empty()) << c.keys;
  }
  EXPECT_FALSE(FileExists("wallnote.log"));
  // None of the paths above reaches a save, the global one included, so the slots must still hold
  // their starting text.
  for (char id : kSlotIds) EXPECT_EQ(ReadFileBytes(MessageFileName(id)), kOldFile) << id;
}

TEST_F(EditMessageTest, SavesUpToMaxLinesWithTypedPipeCodesKept) {
  // Three typed lines fill the message, so the save question follows the third line directly, with
  // no further ":" prompt and no blank line.
  config.maxLines = 3;
  MakeDoor();
  devices.keys.Type("7").Caller("one\r").Caller("|12two|\r").Caller("three\r").Type("y");
  EditMessage(*door);
  // The three line ends after "Yes" come from the answer's own echo, from EditMessage and from
  // SaveSlot. No colour question stands between them because this door has no filters loaded.
  EXPECT_EQ(Sent(), kCaller + "Edit Message 7\r\n" + Editor("3", 14) + Typed("one") +
                        Typed("|12two|") + Typed("three") + kSaveQuestion + "Yes\r\n\r\n" + "\r\n" +
                        Ansi(10, 0) + "Saving Message 7... Saved!\r\n");
  // The "|16" is added after the typed text, so a line ending in a pipe is stored as "|12two||16"
  // with its own pipe intact.
  EXPECT_EQ(ReadFileBytes("wallnote.an7"),
            StoredMessage('7', "JOHN SMITH", "one|16\r\n|12two||16\r\nthree|16\r\n"));
  EXPECT_EQ(ReadFileBytes("wallnote.log"), kFixedStamp + "***** EDITED: MESSAGE 7\r\n");
  // Saving leaves the lines in the door; they are cleared when the next edit starts collecting.
  EXPECT_EQ(door->messageLines.size(), 3u);
}

// A caller's Left, Up, F1, Home and Delete keys ring the bell and leave no
// byte in the message, whether the line brings them whole or byte by byte.
TEST_F(EditMessageTest, CallerCursorAndFunctionKeysAreNeverStored) {
  // Five key sequences stand between "ab" and "cd", which is where the five bells in the expected
  // output come from.
  const std::string keys = "ab\x1b[D\x1b[A\x1bOP\x1b[1~\x1b[3~cd\r";
  for (bool byteByByte : {false, true}) {
    config.maxLines = 3;
    MakeDoor();
    devices.keys.Type("7");
    if (byteByByte) {
      devices.keys.Type(keys);
    } else {
      devices.keys.Caller(keys);
    }
    devices.keys.Caller("\r").Type("y");
    EditMessage(*door);
    EXPECT_EQ(Sent(), kCaller + "Edit Message 7\r\n" + Editor("3", 14) + Typed("ab\a\a\a\a\acd") +
                          Typed("") + kSaveQuestion + "Yes\r\n\r\n" + "\r\n" + Ansi(10, 0) +
                          "Saving Message 7... Saved!\r\n")
        << byteByByte;
    EXPECT_EQ(ReadFileBytes("wallnote.an7"), StoredMessage('7', "JOHN SMITH", "abcd|16\r\n"))
        << byteByByte;
  }
}

TEST_F(EditMessageTest, ColouringChoiceDecidesTheStoredLines) {
  const std::string promptEnd = "View Filters? " + Ansi(13, 0);
  struct Case {
    const char* keys;
    std::string echo;  // the end of the colour choice
    std::string body;
  };
  // A filter's codes are used in turn and start over: COOL has three, so the fourth line gets
  // "|09" again. The "." choice has no echo of its own, so its expected text is just the end of
  // the prompt.
  const Case cases[] = {
      {".", promptEnd, "|15a|16\r\n|15b|16\r\n|15c|16\r\n|15d|16\r\n"},
      {"$c", Ansi(13, 0) + "Color C\r\n", "|03a|16\r\n|03b|16\r\n|03c|16\r\n|03d|16\r\n"},
      {"b", promptEnd + "Filter B\r\n", "|09a|16\r\n|11b|16\r\n|13c|16\r\n|09d|16\r\n"},
  };
  for (const Case& c : cases) {
    MakeDoor();
    // Filters are set after MakeDoor because they belong to the door. FIRE answers to A and COOL
    // to B.
    door->filters.filters = {ColourFilter{"FIRE", {"04"}},
                             ColourFilter{"COOL", {"09", "11", "13"}}};
    devices.keys.Type("c").Caller("a\r").Caller("b\r").Caller("c\r").Caller("d\r");
    // The first Enter is the blank line ending the message, the second accepts the default Yes;
    // the colour keys come last.
    devices.keys.Caller("\r").Type("\r").Type(c.keys);
    EditMessage(*door);
    EXPECT_TRUE(Sent().ends_with(c.echo + "\r\n" + Ansi(10, 0) + "Saving Message C... Saved!\r\n"))
        << c.keys;
    EXPECT_EQ(ReadFileBytes("wallnote.anC"), StoredMessage('C', "JOHN SMITH", c.body)) << c.keys;
  }
}

// After "Save? Yes" the text is the caller's: a hang-up or a limit at the
// colour question (or at the solid colour's question after it) saves it
// uncoloured, sends nothing more, logs the edit, and still ends the visit.
// For a slot and for the sysop's global edit.
TEST_F(EditMessageTest, AVisitThatEndsAtTheColourQuestionKeepsTheText) {
  // A case without a limit hangs up simply because its scripted keys run out while a question
  // waits.
  struct Case {
    const char* name;
    bool global;
    std::optional<Limit> limit;
    const char* colourKeys;
  };
  // The limits come last: the fixture's terminal keeps them.
  const Case cases[] = {
      {"hang-up", false, std::nullopt, ""},
      {"hang-up at the solid colour", false, std::nullopt, "$"},
      {"global hang-up", true, std::nullopt, ""},
      {"inactivity limit", false, Limit::kInactivity, ""},
      {"global time limit after the filter list", true, Limit::kTime, "!"},
  };
  for (const Case& c : cases) {
    // The global cases rewrite the slots and each case compares the whole log, so both are reset
    // before the next visit.
    for (char id : kSlotIds) WriteFileBytes(MessageFileName(id), kOldFile);
    std::filesystem::remove("wallnote.log");
    caller.securityLevel = c.global ? 100 : 10;
    MakeDoor();
    // With no filter loaded the colour question would return at once, and there would be no wait
    // to interrupt.
    door->filters.filters = {ColourFilter{"FIRE", {"04"}}};
    devices.keys.Type(c.global ? "!" : "z").Caller("hello\r").Caller("\r").Type("Y");
    devices.keys.Type(c.colourKeys);
    if (c.limit) {
      // The limit under test is set to 1 and the other to 0, so one idle minute must raise exactly
      // the expected kind. The idle step is queued after the colour keys, so in the last case the
      // time runs out at the prompt shown again after the filter list.
      const bool inactivity = *c.limit == Limit::kInactivity;
      devices.terminal.LimitWaits(devices.clock, WaitLimits(inactivity ? 1 : 0, inactivity ? 0 : 1,
                                                            devices.clock.SteadyMs()));
      devices.keys.Idle(devices.clock, kMinute);
    }
    // Takes any earlier output away, so that what is read after the visit belongs to this case.
    Sent();
    try {
      EditMessage(*door);
      // Returning normally is a failure even if the text was saved: ChooseColouringForSave has to
      // pass the exception on.
      ADD_FAILURE() << c.name << ": the visit went on";
    } catch (const HangUp&) {
      EXPECT_FALSE(c.limit) << c.name;
    } catch (const LimitReached& reached) {
      EXPECT_EQ(reached.limit(), c.limit) << c.name;
    }
    const std::string after = Sent();
    EXPECT_TRUE(after.ends_with(Ansi(13, 0)) || after.ends_with(Ansi(13, 0) + "\a"))
        << c.name << ": nothing after the question but its bell: " << after;
    for (char id : kSlotIds) {
      // A global edit stores the text in each slot; otherwise just the slot chosen with "z"
      // changes.
      const bool kept = c.global || id == 'Z';
      // The body has the "|15" prefix that the "." choice would have given.
      EXPECT_EQ(ReadFileBytes(MessageFileName(id)),
                kept ? StoredMessage(id, "JOHN SMITH", "|15hello|16\r\n") : kOldFile)
          << c.name << " " << id;
    }
    EXPECT_EQ(ReadFileBytes("wallnote.log"),
              kFixedStamp + (c.global ? "***** EDITED: MESSAGES GLOBALLY\r\n"
                                      : "***** EDITED: MESSAGE Z\r\n"))
        << c.name;
  }
}

// A pasted message arrives at once: every line is kept, up to maxLines; a
// pasted empty line ends the message and what follows it is dropped at the
// save question.
TEST_F(EditMessageTest, PastedLinesAreAllKept) {
  struct Case {
    const char* name;
    int maxLines;
    std::string paste;
    std::string typed;
    std::string body;
  };
  // CR, LF and CR LF each end one line, so the first paste gives three lines and its last CR is
  // the blank one. In the other two the leftover text ends in "N", which would answer No if it
  // were not dropped before the save question.
  const Case cases[] = {
      {"three lines and Enter", 10, "one\rtwo\nthree\r\n\r",
       Typed("one") + Typed("two") + Typed("three") + Typed(""),
       "one|16\r\ntwo|16\r\nthree|16\r\n"},
      {"beyond the line limit", 2, "one\rtwo\rthree\rN", Typed("one") + Typed("two"),
       "one|16\r\ntwo|16\r\n"},
      {"an empty line ends it", 10, "one\r\rtwo\rN", Typed("one") + Typed(""), "one|16\r\n"},
  };
  for (const Case& c : cases) {
    config.maxLines = c.maxLines;
    MakeDoor();
    // The paste is one burst that arrives after the slot key, while the first line is being read.
    // The "y" is a separate key, so it is not dropped with the rest of the paste.
    devices.keys.Type("7").Caller(c.paste).Type("y");
    EditMessage(*door);
    EXPECT_EQ(Sent(), kCaller + "Edit Message 7\r\n" +
                          Editor(std::to_string(c.maxLines), c.maxLines == 10 ? 13 : 14) + c.typed +
                          kSaveQuestion + "Yes\r\n\r\n" + "\r\n" + Ansi(10, 0) +
                          "Saving Message 7... Saved!\r\n")
        << c.name;
    EXPECT_EQ(ReadFileBytes("wallnote.an7"), StoredMessage('7', "JOHN SMITH", c.body)) << c.name;
  }
}

TEST_F(EditMessageTest, NoAtTheSaveQuestionKeepsTheOldMessage) {
  MakeDoor();
  // The "x" is no answer and rings the bell; "n" then declines.
  devices.keys.Type("5").Caller("new text\r").Caller("\r").Type("xn");
  EditMessage(*door);
  EXPECT_EQ(Sent(), kCaller + "Edit Message 5\r\n" + Editor() + Typed("new text") + Typed("") +
                        kSaveQuestion + "\aNo\r\n\r\n" + Ansi(12, 0) + "Message Not Saved.\r\n");
  EXPECT_EQ(ReadFileBytes("wallnote.an5"), kOldFile);
  EXPECT_FALSE(FileExists("wallnote.log"));
}

TEST_F(EditMessageTest, NoLinesAllowedEndsAfterTheRuler) {
  // With a limit of zero the collecting loop never runs, so no ":" prompt appears and the command
  // ends as it does for an empty message.
  config.maxLines = 0;
  MakeDoor();
  devices.keys.Type("5");
  EditMessage(*door);
  EXPECT_EQ(Sent(), kCaller + "Edit Message 5\r\n" + Editor("0", 14));
  EXPECT_EQ(ReadFileBytes("wallnote.an5"), kOldFile);
  EXPECT_FALSE(FileExists("wallnote.log"));
}

TEST_F(EditMessageTest, AnEditAfterAGlobalEditSavesOnlyItsSlot) {
  // The mixed-case name shows that the stored record holds it in capitals.
  caller.callerName = "John Smith";
  caller.securityLevel = 100;
  MakeDoor();
  devices.keys.Type("!").Caller("all\r").Caller("\r").Type("\r");
  EditMessage(*door);
  // The same door is used again and still holds the line "all" from the global edit. Collecting
  // must clear it first, or slot 5 would get both lines.
  devices.keys.Type("5").Caller("five\r").Caller("\r").Type("\r");
  EditMessage(*door);
  EXPECT_TRUE(Sent().ends_with("Saving Message 5... Saved!\r\n"));
  for (char id : kSlotIds) {
    EXPECT_EQ(ReadFileBytes(MessageFileName(id)),
              StoredMessage(id, "JOHN SMITH", id == '5' ? "five|16\r\n" : "all|16\r\n"))
        << id;
  }
  // Both visits append to one log: a single line for the global edit, however many slots it wrote,
  // and then one for slot 5.
  EXPECT_EQ(ReadFileBytes("wallnote.log"), kFixedStamp + "***** EDITED: MESSAGES GLOBALLY\r\n" +
                                               kFixedStamp + "***** EDITED: MESSAGE 5\r\n");
}

TEST_F(EditMessageTest, ARightChangedMeanwhileIsCheckedAtTheSaveQuestionAndUnderTheLock) {
  const std::string user = Ansi(12, 0) + "Sorry. Only " + Ansi(14, 0) + "MARY JONES" + Ansi(12, 0) +
                           " May Edit This Message.\r\n";
  const std::string password = Ansi(12, 0) + "Sorry, Password Is Incorrect.\r\n";
  const std::string level =
      Ansi(12, 0) + "Sorry, Higher Access Is Required To Edit This Message.\r\n";
  // The final line end is the one SaveSlot sends once a colouring has been chosen.
  const std::string colourPrompt = "View Filters? " + Ansi(13, 0) + "\r\n";
  const std::string saving = Ansi(10, 0) + "Saving Message 5... ";
  struct Case {
    std::string entry;    // when the slot is chosen
    std::string changed;  // what another node's sysop saves meanwhile
    bool whileColouring;  // after the save question, before the file is written
    std::string ending;   // what the caller gets last
  };
  // The first three changes land before the save question is answered, so the refusal comes before
  // any colour prompt. An entry turned into a password refuses a caller who typed none. The later
  // changes are met under the board lock, after "Saving Message 5... " is on screen. The last two
  // rows show that a change is no refusal in itself: the password typed at the start still fits,
  // and a name in small letters still matches.
  const Case cases[] = {
      {"A", "UMARY JONES", false, "Yes\r\n\r\n\r\n" + user},
      {"PSECRET", "POTHER", false, "Yes\r\n\r\n\r\n" + password},
      {"A", "PSECRET", false, "Yes\r\n\r\n\r\n" + password},
      {"A", "S50", true, colourPrompt + saving + "\r\n" + level},
      {"A", "UMARY JONES", true, colourPrompt + saving + "\r\n" + user},
      {"PSECRET", "PSECRET", true, colourPrompt + saving + "Saved!\r\n"},
      {"A", "Ujohn smith", true, colourPrompt + saving + "Saved!\r\n"},
  };
  for (const Case& c : cases) {
    WriteFileBytes("wallnote.asn", AllAnyoneBut('5', c.entry));
    WriteFileBytes("wallnote.an5", kOldFile);
    std::filesystem::remove("wallnote.log");
    MakeDoor();
    // The colour question gives the later changes a moment between the answer Yes and the write.
    door->filters.filters = {ColourFilter{"FIRE", {"04"}}};
    // Rewrites the rights file as another node would, between two of the caller's keys; where it
    // is queued decides which of the two later checks meets the new entry.
    auto otherNode = [&] { WriteFileBytes("wallnote.asn", AllAnyoneBut('5', c.changed)); };
    devices.keys.Type("5");
    // An entry starting with "P" asks for its password before the editor opens, so the keys must
    // include it there.
    if (c.entry[0] == 'P') devices.keys.Caller("secret\r");
    devices.keys.Caller("new\r").Caller("\r");
    if (!c.whileColouring) devices.keys.Then(otherNode);
    devices.keys.Type("y");
    if (c.whileColouring) devices.keys.Then(otherNode);
    // A refusal at the save question ends the command before this key is wanted.
    devices.keys.Type(".");
    EditMessage(*door);
    const std::string sent = Sent();
    // The expected ending also decides which file and log contents are right, so the screen and
    // the disk are held to the same outcome.
    const bool saved = c.ending.ends_with("Saved!\r\n");
    EXPECT_TRUE(sent.ends_with(c.ending)) << c.entry << " to " << c.changed << ": " << sent;
    EXPECT_EQ(ReadFileBytes("wallnote.an5"),
              saved ? StoredMessage('5', "JOHN SMITH", "|15new|16\r\n") : kOldFile)
        << c.entry << " to " << c.changed;
    // The EDITED line stands only for a file written: a refusal at the save
    // question or under the lock logs nothing.
    EXPECT_EQ(ReadFileBytes("wallnote.log"),
              saved ? kFixedStamp + "***** EDITED: MESSAGE 5\r\n" : "<missing wallnote.log>")
        << c.entry << " to " << c.changed;
  }
}

TEST_F(EditMessageTest, ALockThatCannotBeHadIsAnAccessErrorAtTheWrite) {
  MakeDoor();
  // Shortens the wait for the lock, since the test holds it until the end and the command must
  // give up.
  door->boardLockWait = std::chrono::milliseconds{20};
  const int otherNode = ::open("wallnote.lck", O_RDONLY | O_CREAT, 0600);
  // flock treats separately opened descriptors as rivals even within one process, so this stands
  // in for another node holding the board.
  ASSERT_EQ(::flock(otherNode, LOCK_EX), 0);
  devices.keys.AllowLockedWaits();
  devices.keys.Type("5").Caller("new\r").Caller("\r").Type("y");
  // The editor, the save question and the answer all work without the lock; the error is raised
  // when WriteEditedSlot tries to take it.
  EXPECT_EQ(FatalErrorText([&] { EditMessage(*door); }), "Error 75 at location 6")
      << "saved without the lock";
  // The prepared message is committed after the lock is obtained, so a failed lock leaves the old
  // file in place.
  EXPECT_EQ(ReadFileBytes("wallnote.an5"), kOldFile);
  ::close(otherNode);
}

}  // namespace
}  // namespace wallnote
