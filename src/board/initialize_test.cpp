/*
 * Creates boards in a test door's directory and checks the texts sent and the files left behind.
 * The built-in template is compared byte for byte once; the other expectations go through the
 * production formatter, so they test which lines reach it rather than the layout. The last test
 * makes a write fail halfway to show the order in which files appear.
 */
#include "board/initialize.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/failures.h"
#include "testing/board_files.h"
#include "testing/door_fixture.h"
#include "visit/message_file.h"
#include "visit/slots.h"

namespace wallnote {
namespace {

const std::string kCreation =
    "\r\nCreating assigment file... Done!\r\nReading new message file...\r\n"
    "Creating messages... Done!\r\n\r\nCreating log... Done!\r\n";

// The author is the BBS name, as on a fresh board, and the prefix stays empty because the initial
// form does not use it.
std::string InitialFile(char id, std::vector<std::string> lines) {
  return FormatMessageFile(MessageRecord{id, "The Lakeside BBS", std::move(lines), ""},
                           MessageForm::kInitial);
}

TEST(InitializeTest, BuiltInTemplateWithoutAFile) {
  DoorTest t;
  t.MakeDoor();
  CreateDataFiles(*t.door, VersionKind::kInitialization);
  EXPECT_EQ(t.Sent(), kCreation);
  const std::string first = "|12Now available on The Lakeside BBS -- Wallnote 1.0r";
  const std::string second = "|10Check main menu for the command to acccess Wallnote.";
  const std::string slot7 = ReadFileBytes("wallnote.an7");
  // Spelled out by hand to pin the layout itself. The 32 spaces are 48 less the 16 characters of
  // the BBS name; the 13 and 12 spaces are what centring 53 and 55 characters in 80 columns gives,
  // with the three-character colour code counted.
  EXPECT_EQ(slot7, "\r\n|11WALLNOTE 1.0R MESSAGE |157" + std::string(32, ' ') +
                       "|11FROM: |15THE LAKESIDE BBS\r\n|13" + kRule + "\r\n" +
                       std::string(13, ' ') + first + "\r\n" + std::string(12, ' ') + second +
                       "\r\n");
  for (char id : kSlotIds) {
    EXPECT_EQ(ReadFileBytes(MessageFileName(id)), InitialFile(id, {Center(first), Center(second)}));
  }
  EXPECT_EQ(ReadFileBytes("wallnote.log"), kFixedStamp + "*** NEW LOG CREATED\r\n");
}

TEST(InitializeTest, TemplateFieldsBecomeLines) {
  struct Case {
    const char* file;
    std::vector<std::string> lines;
  };
  // Commas split a line into several message lines unless quoted, an empty file gives no body at
  // all, and fields after the tenth are dropped.
  const Case cases[] = {
      {"Hello, world\r\n", {"Hello", "world"}},
      {"\"Hello, world\"\r\n", {"Hello, world"}},
      {"", {}},
      {"1,2,3,4,5,6,7,8,9,10,11,12\r\n", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
      {"|14Welcome\n|12to the wall\n", {"|14Welcome", "|12to the wall"}},
  };
  for (const Case& c : cases) {
    DoorTest t;
    WriteFileBytes("new.msg", c.file);
    t.MakeDoor();
    CreateDataFiles(*t.door, VersionKind::kInitialization);
    EXPECT_EQ(ReadFileBytes("wallnote.anQ"), InitialFile('Q', c.lines)) << c.file;
  }
}

TEST(InitializeTest, CommandAsksFirstAndResetsEverything) {
  DoorTest t;
  t.caller.securityLevel = 100;
  t.MakeDoor();
  WriteFileBytes("wallnote.an0", "old");
  WriteFileBytes("wallnote.log", "old log\r\n");
  t.door->assignments.Entry(1) = "PSECRET";
  const std::string question = "Initialize Messages\r\n\r\n" + Ansi(12, 0) + "WARNING! " +
                               Ansi(14, 0) +
                               "This will ERASE ALL messages. Do you really wish to do this? " +
                               Ansi(11, 0) + "[No] " + Ansi(13, 0);
  // Both the default and an explicit no must leave the board as it was. Sent returns only what
  // went out since the last call, so both rounds match the same text.
  for (const char* key : {"\r", "n"}) {
    t.devices.keys.Type(key);
    InitializeCommand(*t.door);
    EXPECT_EQ(t.Sent(), question + "No\r\n");
    EXPECT_EQ(ReadFileBytes("wallnote.an0"), "old");
    EXPECT_FALSE(std::filesystem::exists("wallnote.asn"));
  }
  t.devices.keys.Type("y");
  InitializeCommand(*t.door);
  EXPECT_EQ(t.Sent(), question + "Yes\r\n\r\n" + Ansi(14, 0) + "Initializing Messages...\r\n\r\n" +
                          kCreation);
  // The entry in memory is reset too, so the running visit does not keep the old owner.
  EXPECT_EQ(t.door->assignments.Entry(1), "A");
  EXPECT_EQ(ReadFileBytes("wallnote.log"), kFixedStamp + "*** NEW LOG CREATED\r\n");
  EXPECT_NE(ReadFileBytes("wallnote.an0"), "old");
}

TEST(InitializeTest, ACreationCutShortLeavesNoAssignmentFile) {
  DoorTest t;
  t.MakeDoor();
  // A folder in place of one message file makes its rename fail.
  std::filesystem::create_directories("wallnote.anK/inside");
  EXPECT_THROW(CreateDataFiles(*t.door, VersionKind::kInitialization), FatalError);
  EXPECT_FALSE(std::filesystem::exists("wallnote.asn"))
      << "written last, so the next visit creates the board again";
  // Slots are written in order, so J before the failure exists and L after it was never reached.
  EXPECT_TRUE(std::filesystem::exists("wallnote.anJ"));
  EXPECT_FALSE(std::filesystem::exists("wallnote.anL"));
}

}  // namespace
}  // namespace wallnote
