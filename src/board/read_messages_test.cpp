/*
 * Runs the whole R command against 36 small message files and compares every byte sent. Keys are
 * scripted before ReadMessages is called, so each script must hold exactly the answers the command
 * will ask for: one choice, then one key per pause when reading all.
 */
#include "board/read_messages.h"

#include <gtest/gtest.h>

#include "platform/failures.h"
#include "testing/door_fixture.h"
#include "visit/slots.h"

namespace wallnote {
namespace {

const std::string kChoice = Ansi(11, 0) + "Read " + Ansi(10, 0) + "[" + Ansi(15, 1) + "!" +
                            Ansi(10, 0) + "]" + Ansi(11, 0) + "All, " + Ansi(10, 0) + "[" +
                            Ansi(15, 1) + "." + Ansi(10, 0) + "]" + Ansi(11, 0) + "Nonstop or " +
                            Ansi(10, 0) + "[" + Ansi(15, 1) + "0-9,A-Z" + Ansi(10, 0) + "]" +
                            Ansi(11, 0) + " to Read? " + Ansi(13, 0);
// Ends without a line end: the one the tests append is sent once the pause has been answered.
const std::string kPause = "\r\n" + Ansi(15, 0) + "Press S to stop or any other key to continue...";

class ReadMessagesTest : public ::testing::Test, public DoorTest {
 protected:
  // All 36 files must exist, as reading a missing one is fatal.
  ReadMessagesTest() {
    for (char id : kSlotIds)
      WriteFileBytes(MessageFileName(id), std::string("\r\n|12M") + id + "\r\n");
    MakeDoor();
  }
  static std::string Shown(char id) { return "\r\n" + Ansi(12, 0) + "M" + id + "\r\n"; }
};

TEST_F(ReadMessagesTest, OneMessage) {
  // Enter, the two-byte local key and "-" are each refused with one bell, then "a" is taken as A.
  // The explicit length keeps the NUL in the string.
  devices.keys.Type("\r").Local(std::string("\0;", 2)).Type("-a");
  ReadMessages(*door);
  EXPECT_EQ(Sent(),
            "Read Messages\r\n\r\n" + kChoice + "\a\a\a" + "Read Message A\r\n" + Shown('A'));
}

TEST_F(ReadMessagesTest, AllWithPausesStopsOnS) {
  // Enter and eight x's continue past nine messages; the small s stops at the tenth, slot 9.
  devices.keys.Type("!").Type("\rxxxxxxxx").Type("s");
  ReadMessages(*door);
  std::string expected = "Read Messages\r\n\r\n" + kChoice + "Read All\r\n";
  for (int n = 1; n <= 10; ++n) expected += Shown(SlotId(n)) + kPause + "\r\n";
  EXPECT_EQ(Sent(), expected);
}

TEST_F(ReadMessagesTest, AllPausesAfterTheLastMessageToo) {
  // One key per message: an empty script afterwards shows that Z was followed by a pause too.
  devices.keys.Type("!").Type(std::string(36, ' '));
  ReadMessages(*door);
  EXPECT_TRUE(Sent().ends_with(Shown('Z') + kPause + "\r\n"));
  EXPECT_TRUE(devices.keys.empty());
}

TEST_F(ReadMessagesTest, NonstopShowsAllWithNothingBetween) {
  devices.keys.Type(".");
  ReadMessages(*door);
  std::string expected = "Read Messages\r\n\r\n" + kChoice + "Read Nonstop\r\n";
  for (char id : kSlotIds) expected += Shown(id);
  EXPECT_EQ(Sent(), expected);
}

TEST_F(ReadMessagesTest, MissingMessageIsFatal) {
  std::remove("wallnote.an7");
  devices.keys.Type("7");
  EXPECT_THROW(ReadMessages(*door), FatalError);
}

}  // namespace
}  // namespace wallnote
