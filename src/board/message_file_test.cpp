/*
 * Pins down the exact bytes of a message file and the slot numbering behind its name. The
 * formatting tests compare what FormatMessageFile returns with strings spelled out by hand, and
 * the last test writes through a door and checks the slot's file and history/ on disk. Expected
 * headers come from one helper that is given the padding as a number, so the tests state the width
 * instead of computing it.
 */
#include "board/message_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "testing/board_files.h"
#include "testing/door_fixture.h"
#include "testing/fakes.h"
#include "visit/slots.h"

namespace wallnote {
namespace {

std::string Header(char id, const std::string& author, std::size_t spaces) {
  return "|11WALLNOTE 1.0R MESSAGE |15" + std::string(1, id) + std::string(spaces, ' ') +
         "|11FROM: |15" + author + "\r\n";
}

TEST(SlotsTest, NumbersIdsAndFileNames) {
  EXPECT_EQ(SlotNumber('0'), 1);
  EXPECT_EQ(SlotNumber('9'), 10);
  EXPECT_EQ(SlotNumber('A'), 11);
  EXPECT_EQ(SlotNumber('Z'), 36);
  // 0 means "not a slot id", and lower case falls under it: a typed letter has to be upper-cased
  // before it is looked up.
  EXPECT_EQ(SlotNumber('a'), 0);
  EXPECT_EQ(SlotNumber('!'), 0);
  EXPECT_EQ(SlotId(1), '0');
  EXPECT_EQ(SlotId(36), 'Z');
  EXPECT_EQ(MessageFileName('Z'), "wallnote.anZ");
  EXPECT_EQ(MessageFileName('0'), "wallnote.an0");
}

TEST(MessageFileTest, HeaderSpacingDependsOnTheNameAlone) {
  struct Case {
    std::size_t nameLength;
    std::size_t spaces;
  };
  // Name and padding together fill 48 columns: 10 + 38, 47 + 1. From 48 letters on the padding
  // stays at 0 and the name is not cut.
  const Case cases[] = {{10, 38}, {1, 47}, {47, 1}, {48, 0}, {60, 0}, {0, 48}};
  for (const Case& c : cases) {
    std::string name(c.nameLength, 'N');
    MessageRecord message{'7', name, {"x"}, "|15"};
    std::string file = FormatMessageFile(message, MessageForm::kEdited);
    // Skips the leading CR LF and takes the header together with its own line end.
    EXPECT_EQ(file.substr(2, file.find("\r\n", 2) + 2 - 2), Header('7', name, c.spaces))
        << c.nameLength;
  }
}

TEST(MessageFileTest, EditedFormWrapsEveryLine) {
  MessageRecord message{'5', "John Smith", {"|12Hello", "world"}, "|15"};
  EXPECT_EQ(FormatMessageFile(message, MessageForm::kEdited),
            "\r\n" + Header('5', "JOHN SMITH", 38) + "|13" + kRule + "|15\r\n" +
                "|15|12Hello|16\r\n|15world|16\r\n");
  // The |15 after the rule survives an empty prefix, so it is fixed and does not come from
  // linePrefix.
  message.linePrefix = "";
  EXPECT_TRUE(FormatMessageFile(message, MessageForm::kEdited)
                  .ends_with("|15\r\n|12Hello|16\r\nworld|16\r\n"));
}

// This form adds no prefix, no closing |16 and no |15 after the rule, but the name is still
// upper-cased.
TEST(MessageFileTest, InitialFormCopiesLinesAsSupplied) {
  MessageRecord message{'A', "The Lakeside BBS", {"  |12Now", ""}, "ignored"};
  EXPECT_EQ(
      FormatMessageFile(message, MessageForm::kInitial),
      "\r\n" + Header('A', "THE LAKESIDE BBS", 32) + "|13" + kRule + "\r\n" + "  |12Now\r\n\r\n");
  message.lines.clear();
  EXPECT_EQ(FormatMessageFile(message, MessageForm::kInitial),
            "\r\n" + Header('A', "THE LAKESIDE BBS", 32) + "|13" + kRule + "\r\n");
}

TEST(MessageFileTest, WriteReplacesTheSlotsFileAndKeepsBothVersions) {
  DoorTest test;
  Door& door = test.MakeDoor();
  const std::string old = "old message that was much longer than the new one";
  WriteFileBytes("wallnote.anZ", old);
  MessageRecord message{'Z', "Sysop", {"hi"}, "|03"};
  WriteMessageFile(door, message, MessageForm::kEdited);
  const std::string written = FormatMessageFile(message, MessageForm::kEdited);
  EXPECT_EQ(ReadFileBytes("wallnote.anZ"), written);
  std::vector<std::string> kept;
  for (const auto& entry : std::filesystem::directory_iterator("history")) {
    kept.push_back(ReadFileBytes(entry.path().string()));
  }
  // Directory order is unspecified. The new file begins with CR, which sorts before the "o" of the
  // old one.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{written, old}));
}

}  // namespace
}  // namespace wallnote
