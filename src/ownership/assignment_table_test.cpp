/*
 * Checks the edit rights on tables built in memory, and loading, resetting and saving against a
 * real assignment file. The rights tests start from DefaultAssignments and change chosen slots, so
 * whatever differs comes from those entries. The file tests create a DoorTest first, use its
 * terminal to capture the messages, and compare the bytes or size of the file with worked-out
 * values.
 */
#include "ownership/assignment_table.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/failures.h"
#include "platform/files.h"
#include "testing/board_files.h"
#include "testing/door_fixture.h"

namespace wallnote {
namespace {

Caller MakeCaller(std::string name, std::int32_t level, bool sysop = false) {
  Caller caller;
  caller.callerName = std::move(name);
  caller.securityLevel = level;
  caller.isSysop = sysop;
  return caller;
}

TEST(AssignmentTableTest, EditRights) {
  struct Case {
    std::string entry;
    Caller caller;
    std::string typed;
    bool mayEdit;
  };
  // The rows sit on the edges of the rules: level 49 against 50, a name one letter too long, a
  // password one letter short. The row with bytes \x84 and \x8E must not match, because only a to
  // z are folded to upper case.
  const Case cases[] = {
      {"A", MakeCaller("ANYONE", 1), "", true},
      {"", MakeCaller("ANYONE", 1), "", true},
      {"X123", MakeCaller("ANYONE", 1), "", true},
      {"S50", MakeCaller("JOHN", 50), "", true},
      {"S50", MakeCaller("JOHN", 49), "", false},
      {"S50", MakeCaller("JOHN", 1, true), "", true},
      {"UJOHN SMITH", MakeCaller("JOHN SMITH", 1), "", true},
      {"UJOHN SMITH", MakeCaller("John Smith", 1), "", true},
      {"UJOHN SMITH", MakeCaller("JOHN SMITHE", 1), "", false},
      {"Ujohn smith", MakeCaller("john smith", 1), "", true},
      {"UJohn Smith", MakeCaller("JOHN SMITH", 1), "", true},
      {"U\x84RNI", MakeCaller("\x8ERNI", 1), "", false},
      {"UJOHN SMITH", MakeCaller("MARY", 1, true), "", true},
      {"U", MakeCaller("", 1), "", false},
      {"PSECRET", MakeCaller("JOHN", 1), "secret", true},
      {"PSECRET", MakeCaller("JOHN", 1), "SECRET", true},
      {"PSECRET", MakeCaller("JOHN", 1), "secre", false},
      {"PSECRET", MakeCaller("JOHN", 1, true), "", true},
  };
  for (const Case& c : cases) {
    // A new table for each row keeps an earlier row's entry from deciding a later one.
    AssignmentTable table = DefaultAssignments();
    table.Entry(6) = c.entry;
    EXPECT_EQ(MayEdit(table, 6, c.caller, c.typed), c.mayEdit)
        << c.entry << " / " << c.caller.callerName;
  }
}

TEST(AssignmentTableTest, OnlyUserEntriesMakeOwners) {
  AssignmentTable table = DefaultAssignments();
  table.Entry(1) = "UJOHN SMITH";
  table.Entry(6) = "UJOHN SMITH";
  table.Entry(21) = "UJOHN SMITH";
  // Same text as the name, but a password entry, so slot 2 must stay out of the result.
  table.Entry(2) = "PJOHN SMITH";
  table.Entry(3) = "UMARY";
  table.Entry(36) = "Ujohn smith";
  std::string owned;
  for (int n = 1; n <= kSlotCount; ++n) {
    if (OwnsSlot(table, n, "John Smith")) owned += SlotId(n);
  }
  // Ids run 0 to 9 and then A to Z, so slots 1, 6, 21 and 36 give 0, 5, K and Z.
  EXPECT_EQ(owned, "05KZ");
}

TEST(AssignmentTableTest, LoadReadsThirtySixLinesAndIgnoresTheRest) {
  DoorTest t;
  std::string file;
  for (int i = 0; i < 40; ++i) file += (i == 3 ? "S50" : i == 4 ? "" : "A") + std::string("\r\n");
  WriteFileBytes("wallnote.asn", file);
  AssignmentTable table;
  LoadAssignments(t.devices.terminal, table);
  EXPECT_EQ(t.Sent(), "Reading assignment file...\r\n");
  EXPECT_EQ(table.Entry(4), "S50");
  EXPECT_EQ(table.Entry(5), "");
  SaveAssignments(table, table);
  // Only 36 lines are written back: 34 of "A" at 3 bytes, "S50" at 5 and the empty entry at 2, 109
  // bytes in all.
  EXPECT_EQ(ReadFileBytes("wallnote.asn").size(), 34 * 3u + 5u + 2u);
}

TEST(AssignmentTableTest, ShortFileIsFatal) {
  DoorTest t;
  WriteFileBytes("wallnote.asn", "A\r\nA\r\n");
  AssignmentTable table;
  EXPECT_THROW(LoadAssignments(t.devices.terminal, table), FatalError);
}

TEST(AssignmentTableTest, ResetAndSaveWriteAnOwnerOnlyFile) {
  DoorTest t;
  AssignmentTable table = DefaultAssignments();
  // Planted so that the reset has something to overwrite.
  table.Entry(3) = "PX";
  ResetAssignments(t.devices.terminal, table);
  EXPECT_EQ(t.Sent(), "\r\nCreating assigment file... Done!\r\n");
  EXPECT_FALSE(PathExists("wallnote.asn")) << "the board creation writes it last";
  EXPECT_EQ(table.Entry(3), "A");

  // A separate copy, so that table can get the new password only through SaveAssignments.
  AssignmentTable pending = table;
  pending.Entry(36) = "PSECRET";
  SaveAssignments(table, pending);
  EXPECT_EQ(table.Entry(36), "PSECRET");
  EXPECT_EQ(ReadFileBytes("wallnote.asn"), AllAnyoneBut('Z', "PSECRET"));
  struct stat info {};
  ASSERT_EQ(::stat("wallnote.asn", &info), 0);
  // The mask drops the file type bits and leaves the permissions.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

}  // namespace
}  // namespace wallnote
