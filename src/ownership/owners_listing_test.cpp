/*
 * Compares what ShowOwners sends, byte for byte, with text put together from the helpers below,
 * colour codes included. Each test sets its entries before WriteRights, because ShowOwners reads
 * the assignment file again and lists what that holds. Keys are typed ahead as well, since
 * ShowOwners runs through its pause and returns within one call.
 */
#include "ownership/owners_listing.h"

#include <gtest/gtest.h>

#include "testing/door_fixture.h"
#include "testing/pager_texts.h"
#include "visit/slots.h"

namespace wallnote {
namespace {

// The same 28 blanks centre both lines on 80 columns: (80 - 23) / 2 for the title, rounded down,
// and (80 - 24) / 2 for the rule under it.
std::string Heading() {
  return "Show Message Owners\r\n" + kAnsiClear + Ansi(10, 0) + std::string(28, ' ') +
         "WALLNOTE MESSAGE OWNERS\r\n" + Ansi(12, 0) + std::string(28, ' ') +
         std::string(24, '\xCD') + "\r\n\r\n";
}

// One slot's line as an ANSI caller receives it; right is what follows
// " MAY BE EDITED BY: ".
std::string SlotLine(char id, const std::string& right) {
  return Ansi(11, 0) + "MESSAGE " + Ansi(15, 0) + std::string(1, id) + Ansi(11, 0) +
         " MAY BE EDITED BY: " + right;
}

const std::string kAnyone = Ansi(13, 0) + "ANYONE\r\n";

// Both ends are included, so AnyoneLines(9, 18) gives ten lines.
std::string AnyoneLines(int from, int to) {
  std::string lines;
  for (int n = from; n <= to; ++n) lines += SlotLine(SlotId(n), kAnyone);
  return lines;
}

TEST(OwnersListingTest, EachKindForTheSysopAndForCallers) {
  const std::string password =
      Ansi(12, 0) + "PASSWORD" + std::string(21, ' ') + Ansi(11, 0) + "PASSWORD: " + Ansi(15, 0);
  // Stops before the LEVEL part, because this is all that a caller who is not the sysop gets.
  const std::string level = Ansi(10, 0) + "SECURITY LEVEL";
  struct Case {
    std::string entry;
    bool sysop;
    std::string right;
  };
  // "a" is listed as ANYONE because its letter is unknown, not because case is ignored. "PX" and
  // "PSECRET" must look alike to a caller, so that the dots do not show the length.
  const Case cases[] = {
      {"A", false, kAnyone},
      {"A", true, kAnyone},
      {"", true, kAnyone},
      {"X123", false, kAnyone},
      {"a", true, kAnyone},
      {"UJOHN SMITH", false, Ansi(14, 0) + "JOHN SMITH\r\n"},
      {"UJOHN SMITH", true, Ansi(14, 0) + "JOHN SMITH\r\n"},
      {"Umary jones", false, Ansi(14, 0) + "MARY JONES\r\n"},
      {"U", true, Ansi(14, 0) + "\r\n"},
      {"PSECRET", true, password + "SECRET\r\n"},
      {"Psecret", true, password + "SECRET\r\n"},
      {"PSECRET", false, password + "..........\r\n"},
      {"PX", false, password + "..........\r\n"},
      {"S50", true,
       level + Ansi(11, 0) + std::string(18, ' ') + "LEVEL: " + Ansi(15, 0) + "50\r\n"},
      {"S50", false, level + "\r\n"},
  };
  for (const Case& c : cases) {
    DoorTest t;
    if (c.sysop) t.caller.securityLevel = 100;
    Door& door = t.MakeDoor();
    // Id 7 is slot 8, so the expected text has slots 1 to 7 before it and 9 to 18 after it.
    door.assignments.Entry(SlotNumber('7')) = c.entry;
    t.WriteRights();
    // Ends the list at the pause after slot 18, so one page is enough for each row.
    t.devices.keys.Type("s");
    ShowOwners(door);
    EXPECT_EQ(t.Sent(), Heading() + AnyoneLines(1, 7) + SlotLine('7', c.right) +
                            AnyoneLines(9, 18) + kMorePrompt + MoreEraser())
        << "entry \"" << c.entry << "\" sysop " << c.sysop;
  }
}

TEST(OwnersListingTest, PasswordAndLevelStartInColumn68) {
  DoorTest t;
  t.caller.securityLevel = 100;
  // Without graphics no colour codes are sent, so an offset in the line is also a screen column.
  t.caller.graphicsMode = 0;
  Door& door = t.MakeDoor();
  door.assignments.Entry(SlotNumber('Y')) = "PSECRET";
  door.assignments.Entry(SlotNumber('Z')) = "S255";
  t.WriteRights();
  // Y and Z are slots 35 and 36, on the second page, so the pause has to be passed.
  t.devices.keys.Type("c");
  ShowOwners(door);
  const std::string sent = t.Sent();
  const std::string passwordLine =
      "MESSAGE Y MAY BE EDITED BY: PASSWORD" + std::string(21, ' ') + "PASSWORD: SECRET\r\n";
  const std::string levelLine =
      "MESSAGE Z MAY BE EDITED BY: SECURITY LEVEL" + std::string(18, ' ') + "LEVEL: 255\r\n";
  // Ending with slot Z's line also shows that no prompt follows the last slot.
  EXPECT_TRUE(sent.ends_with(passwordLine + levelLine)) << sent;
  // find counts from 0, so 67 is column 68: 28 + 8 + 21 + 10 here, and 28 + 14 + 18 + 7 for the
  // level.
  EXPECT_EQ(passwordLine.find("SECRET"), 67u);
  EXPECT_EQ(levelLine.find("255"), 67u);
}

TEST(OwnersListingTest, OnePauseAfterSlotH) {
  struct Case {
    std::string keys;
    std::string expected;
  };
  const std::string firstPage = Heading() + AnyoneLines(1, 18) + kMorePrompt;
  // "c", Enter and "n" give the same output, since 36 slots at 18 a page leave a single pause. In
  // the last row x and Tab each ring the bell and the prompt goes on waiting until C.
  const Case cases[] = {
      {"s", firstPage + MoreEraser()},
      {"S", firstPage + MoreEraser()},
      {"c", firstPage + MoreEraser() + AnyoneLines(19, 36)},
      {"\r", firstPage + MoreEraser() + AnyoneLines(19, 36)},
      {"n", firstPage + MoreEraser() + AnyoneLines(19, 36)},
      {"x\tC", firstPage + "\a\a" + MoreEraser() + AnyoneLines(19, 36)},
  };
  for (const Case& c : cases) {
    DoorTest t;
    Door& door = t.MakeDoor();
    t.WriteRights();
    t.devices.keys.Type(c.keys);
    ShowOwners(door);
    EXPECT_EQ(t.Sent(), c.expected) << c.keys;
    // An empty queue shows that every typed key was read, the refused ones too.
    EXPECT_TRUE(t.devices.keys.empty()) << c.keys;
  }
}

}  // namespace
}  // namespace wallnote
