// Whole visits of the real door binary over a pseudo-terminal: the board
// created on an empty folder, reading, editing with a colour filter, and the
// sysop giving a slot to a caller who then edits it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>

#include "board_visits.h"
#include "testing/board_files.h"
#include "testing/caller_texts.h"
#include "testing/fakes.h"
#include "testing/pager_texts.h"
#include "testing/test_terminals.h"
#include "visit/slots.h"

namespace wallnote {
namespace {

// Expects the door to be at the main prompt. It waits for the process to end, so a caller that
// reads the log afterwards finds the exit line already written.
void Quit(DoorProcess& door) {
  door.Send("q");
  EXPECT_TRUE(door.ReadToEnd().ends_with("Now returning you to The Lakeside BBS...\r\n"));
  EXPECT_EQ(door.Wait(), 0);
}

TEST(VisitE2eTest, FirstVisitCreatesTheBoardAndReadsIt) {
  ScopedTempDir dir;
  WriteDropFile("DORINFO1.DEF", "John", "Smith", "COM1", "38400 BAUD,N,8,1", 1, 10);
  WriteFileBytes("wallnote.cfg", kTestConfig);
  DoorProcess door(CallerLine::kStdioPty, {"DORINFO1.DEF"});
  // Just the drop file and the configuration exist, so start-up has to create the assignment file,
  // the messages and the log, in this order, before it reads the assignments as on any other
  // visit.
  EXPECT_EQ(door.ReadUntil("Press any key to continue..."),
            "\r\n\r\n" + A(13) + "Reading Configuration...\r\n" +
                "\r\nInitializing files...\r\n"
                "\r\nCreating assigment file... Done!\r\n"
                "Reading new message file...\r\n"
                "Creating messages... Done!\r\n\r\n"
                "Creating log... Done!\r\n\r\n"
                "Reading assignment file...\r\n" +
                kAnsiClear + A(12) + Centred("Wallnote 1.0r", 13) + "\r\n\r\n" + A(15) +
                "Press any key to continue...");
  door.Send("x");
  door.ReadUntil(MainPrompt(false));

  door.Send("r");
  door.ReadUntil(" to Read? " + A(13));
  door.Send("3");
  // Centred is handed the width separately, because the string it places also carries a colour
  // sequence that takes no room on the screen. The width here is the length of the text plus
  // three.
  const std::string first = "Now available on The Lakeside BBS -- Wallnote 1.0r";
  const std::string second = "Check main menu for the command to acccess Wallnote.";
  const std::string message3 = "\r\n" + A(11) + "WALLNOTE 1.0R MESSAGE " + A(15) + "3" +
                               std::string(32, ' ') + A(11) + "FROM: " + A(15) +
                               "THE LAKESIDE BBS\r\n" + A(13) + kRule + "\r\n" +
                               Centred(A(12) + first, first.size() + 3) + "\r\n" +
                               Centred(A(10) + second, second.size() + 3) + "\r\n";
  EXPECT_EQ(door.ReadUntil(MainPrompt(false)), "Read Message 3\r\n" + message3 + MainPrompt(false));

  door.Send("r");
  door.ReadUntil(" to Read? " + A(13));
  door.Send("!");
  const std::string pause = "Press S to stop or any other key to continue...";
  // Reading all begins at message 0 and stops at a pause. S there goes back to the menu without
  // showing the rest.
  std::string all = door.ReadUntil(pause);
  EXPECT_TRUE(all.starts_with("Read All\r\n\r\n" + A(11) + "WALLNOTE 1.0R MESSAGE " + A(15) + "0"))
      << all;
  door.Send("s");
  EXPECT_EQ(door.ReadUntil(MainPrompt(false)), "\r\n" + MainPrompt(false));
  Quit(door);

  // The folder is compared as a complete set of names, so a leftover temporary file fails the test
  // as surely as a missing message. wallnote.lck and history are expected to stay after the visit.
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    names.insert(entry.path().filename().string());
  }
  std::set<std::string> expected = {"DORINFO1.DEF", "wallnote.cfg", "wallnote.asn",
                                    "wallnote.log", "wallnote.lck", "history"};
  for (char id : kSlotIds) {
    expected.insert(std::string("wallnote.an") + id);
  }
  EXPECT_EQ(names, expected);
  EXPECT_EQ(ReadFileBytes("wallnote.asn"), AllAnyone());
  std::string log = ReadFileBytes("wallnote.log");
  EXPECT_NE(log.find(" *** NEW LOG CREATED\r\n"), std::string::npos);
  EXPECT_NE(log.find(" **** ENTERED: John Smith\r\n"), std::string::npos);
  EXPECT_TRUE(log.ends_with(" ***** EXITED: John Smith\r\n"));
}

TEST(VisitE2eTest, EditWithAFilterAndReadItBack) {
  ScopedTempDir dir;
  WriteDropFile("DORINFO1.DEF", "John", "Smith", "COM1", "38400 BAUD,N,8,1", 1, 10);
  WriteFileBytes("wallnote.cfg", kTestConfig);
  // Filters get letters in file order: Rainbow is A and Fire is B, so the key b below picks the
  // colours 04, 12 and 14.
  WriteFileBytes("wallnote.col", "Rainbow,12,14\r\nFire,04,12,14\r\n");
  // In the assignment file a U stands before the name of a slot's owner. The refusal shows the
  // name without it, and the message file must be unchanged afterwards.
  WriteFileBytes("wallnote.asn", AllAnyoneBut('6', "UMARY"));
  WriteFileBytes("wallnote.an6", "\r\nMary's note\r\n");
  DoorProcess door(CallerLine::kStdioPty, {"DORINFO1.DEF"});
  EnterBoard(door, false);

  door.Send("e");
  door.ReadUntil("Message To Edit (0-9,A-Z): " + A(13));
  door.Send("6");
  EXPECT_EQ(door.ReadUntil(MainPrompt(false)),
            "Edit Message 6\r\n\r\n" + A(12) + "Sorry. Only " + A(14) + "MARY" + A(12) +
                " May Edit This Message.\r\n" + MainPrompt(false));
  EXPECT_EQ(ReadFileBytes("wallnote.an6"), "\r\nMary's note\r\n");

  TypeMessage(door, false, '5', {"Hello |15world", "Second line"});
  // Enter here leads on to the choice of filter instead of saving at once.
  door.Send("\r");
  door.ReadUntil("View Filters? " + A(13));
  door.Send("b");
  EXPECT_EQ(door.ReadUntil("Saved!\r\n"),
            "Filter B\r\n\r\n" + A(10) + "Saving Message 5... Saved!\r\n");
  door.ReadUntil(MainPrompt(false));
  // The filter gives each line its next colour: |04 before the first, |12 before the second. A
  // colour typed by the caller, |15 before "world", is kept, and each stored line is closed with
  // |16.
  EXPECT_EQ(ReadFileBytes("wallnote.an5"),
            StoredMessage('5', "JOHN SMITH", "|04Hello |15world|16\r\n|12Second line|16\r\n"));

  door.Send("r");
  door.ReadUntil(" to Read? " + A(13));
  door.Send("5");
  std::string shown = door.ReadUntil(MainPrompt(false));
  // Reading back, the closing |16 is sent as the colour already in force: 15 again after "world",
  // which had switched to it, and 12 again after the second line.
  EXPECT_NE(shown.find(A(4) + "Hello " + A(15) + "world" + A(15) + "\r\n" + A(12) + "Second line" +
                       A(12) + "\r\n"),
            std::string::npos)
      << shown;
  Quit(door);
  EXPECT_NE(ReadFileBytes("wallnote.log").find(" ***** EDITED: MESSAGE 5\r\n"), std::string::npos);
}

TEST(VisitE2eTest, SysopGivesASlotToACallerWhoThenEditsIt) {
  ScopedTempDir dir;
  WriteFileBytes("wallnote.cfg", kTestConfig);
  {
    // The last number of the drop file is what sets the sysop apart: with 255 the door gives the
    // sysop's menu, with 10 or 5 the caller's.
    WriteDropFile("sysop.def", "Alex", "Keeper", "COM1", "38400 BAUD,N,8,1", 1, 255);
    DoorProcess door(CallerLine::kStdioPty, {"sysop.def"});
    EnterBoard(door, true);
    door.Send("a");
    door.ReadUntil("uit? " + A(13));
    door.Send("u");
    door.ReadUntil("Assign to User: " + A(15));
    // Typed in lower case with stray spaces on purpose: the listing, the log and the file must all
    // hold the trimmed name in capitals.
    door.Send("  jane doe \r");
    door.ReadUntil("? " + A(13));
    door.Send("7");
    // The slot is reassigned in the door's working copy first; leaving with Q and confirming is
    // what the caller is told to do to save it.
    EXPECT_EQ(door.ReadUntil("Press Q To Save.\r\n"),
              "Message 7\r\n\r\n" + A(14) + "Message 7 Re-Assigned. Press Q To Save.\r\n");
    door.ReadUntil("uit? " + A(13));
    door.Send("q");
    door.ReadUntil("Save? " + A(11) + "[Yes] " + A(13));
    // Enter takes the answer offered in brackets, Yes.
    door.Send("\r");
    EXPECT_EQ(door.ReadUntil("Changes Saved.\r\n"), "Yes\r\n\r\n" + A(15) + "Changes Saved.\r\n");
    door.ReadUntil(MainPrompt(true));

    // The owners listing shows the new owner, then stops at the pause.
    door.Send("s");
    std::string listing = door.ReadUntil("[S]top? ");
    EXPECT_NE(listing.find("MESSAGE " + A(15) + "7" + A(11) + " MAY BE EDITED BY: " + A(14) +
                           "JANE DOE\r\n"),
              std::string::npos)
        << listing;
    door.Send("s");
    door.ReadUntil(MainPrompt(true));
    Quit(door);
  }
  // Read after the block above has ended the sysop's visit. One slot differs and the others are
  // still open to anyone.
  EXPECT_EQ(ReadFileBytes("wallnote.asn"), AllAnyoneBut('7', "UJANE DOE"));
  struct stat info {};
  ASSERT_EQ(::stat("wallnote.asn", &info), 0);
  // The mask drops the file type bits; what remains must let the file's owner read and write and
  // give nobody else access.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  std::string log = ReadFileBytes("wallnote.log");
  EXPECT_NE(log.find(" *** ASSIGNED: USER (JANE DOE) MESSAGE 7\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find(" *** ASSIGNED: CHANGES SAVED\r\n"), std::string::npos) << log;

  // A separate visit, so the new owner is recognised from the saved file. The name in the drop
  // file is in mixed case and still matches the capitals stored there.
  WriteDropFile("jane.def", "Jane", "Doe", "COM1", "38400 BAUD,N,8,1", 1, 5);
  DoorProcess door(CallerLine::kStdioPty, {"jane.def"});
  door.ReadUntil("Press any key to continue...");
  door.Send("x");
  const std::string owned = "You own the following messages: 7";
  const std::string afterTitle = door.ReadUntil(MainPrompt(false));
  EXPECT_TRUE(
      afterTitle.starts_with(kAnsiClear + A(15) + Centred(owned, owned.size()) + "\r\n\r\n"))
      << afterTitle;
  TypeMessage(door, false, '7', {"Mine now"});
  // There is no wallnote.col in this folder, so the message is stored without a colour in front,
  // as the last check shows.
  door.Send("y");
  door.ReadUntil("Saved!\r\n");
  door.ReadUntil(MainPrompt(false));
  door.Send("l");
  EXPECT_EQ(door.ReadUntil("\a"), "\a") << "the log is the sysop's";
  Quit(door);
  EXPECT_EQ(ReadFileBytes("wallnote.an7"), StoredMessage('7', "JANE DOE", "Mine now|16\r\n"));
}

TEST(VisitE2eTest, SysopReadsTheLogAndStartsANewOne) {
  ScopedTempDir dir;
  WriteFileBytes("wallnote.cfg", kTestConfig);
  WriteFileBytes("wallnote.asn", AllAnyone());
  std::string oldLog;
  // Thirty entries are more than one page, so the pager has to stop at its prompt. The listing
  // starts with the oldest entry.
  for (int i = 0; i < 30; ++i) {
    oldLog += "11-05-1993 @ 21:15:02 **** ENTERED: Caller " + std::to_string(i) + "\r\n";
  }
  WriteFileBytes("wallnote.log", oldLog);
  WriteDropFile("sysop.def", "Alex", "Keeper", "COM1", "38400 BAUD,N,8,1", 1, 255);
  DoorProcess door(CallerLine::kStdioPty, {"sysop.def"});
  EnterBoard(door, true);
  door.Send("l");
  std::string page = door.ReadUntil(kMorePrompt);
  EXPECT_TRUE(page.starts_with("View Log\r\n" + kAnsiClear + A(15) +
                               "11-05-1993 @ 21:15:02 **** ENTERED: Caller 0\r\n"))
      << page;
  door.Send("n");
  door.ReadUntil("Press any key to continue...");
  door.Send("x");
  // The answer offered is No, so the log is replaced just when the sysop types y.
  door.ReadUntil("Reset log? " + A(11) + "[No] " + A(13));
  door.Send("y");
  EXPECT_EQ(door.ReadUntil(MainPrompt(true)),
            "Yes\r\n\r\n" + A(14) + "Creating log... Done!\r\n" + MainPrompt(true));
  Quit(door);
  std::string log = ReadFileBytes("wallnote.log");
  // The date and time take 21 characters, as in "11-05-1993 @ 21:15:02", so a marker found before
  // 30 is in the first entry. A missing marker fails too, since npos is the largest value there
  // is.
  EXPECT_LT(log.find(" *** NEW LOG CREATED\r\n"), 30u) << log;
  EXPECT_EQ(log.find("Caller 0"), std::string::npos);
  // The rest of the visit goes into the new log, so it ends with this visit's own exit line.
  EXPECT_TRUE(log.ends_with(" ***** EXITED: Alex Keeper\r\n"));
}

}  // namespace
}  // namespace wallnote
