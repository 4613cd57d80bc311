/*
 * Runs whole global saves through a scripted door and then compares the bytes sent, the message
 * files and the log. One test applies a single colouring to all slots; the other scripts the
 * random draws, so the filter of each slot is known in advance. Both reuse one door for several
 * cases, so whatever a case leaves behind would reach the next.
 */
#include "board/global_edit.h"

#include <gtest/gtest.h>

#include "testing/board_files.h"
#include "testing/door_fixture.h"
#include "visit/slots.h"

namespace wallnote {
namespace {

using Lines = std::vector<std::string>;

// The whole log is compared with this one line, so a line logged per slot would fail.
const std::string kLog = kFixedStamp + "***** EDITED: MESSAGES GLOBALLY\r\n";
const std::string kSaving = "\r\n" + Ansi(10, 0) + "Saving Messages... Saved!\r\n";

// Filter n (from 0) has the codes "0n" and "1n".
std::vector<ColourFilter> Filters(int count) {
  // Two codes against three typed lines make the third line start over: filter 1 colours them 01,
  // 11, 01.
  std::vector<ColourFilter> filters;
  for (int n = 0; n < count; ++n) {
    const std::string digit = std::to_string(n);
    filters.push_back(ColourFilter{"F" + digit, {"0" + digit, "1" + digit}});
  }
  return filters;
}

// The two-line colour prompt ending in its wait colour.
std::string PromptEnd() { return "View Filters? " + Ansi(13, 0); }

class GlobalEditTest : public ::testing::Test, public DoorTest {
 protected:
  // The name is in mixed case, so the expected JANE DOE also shows that authors are stored in
  // upper case.
  GlobalEditTest() {
    caller.callerName = "Jane Doe";
    caller.securityLevel = 100;
    MakeDoor();
  }
  const Lines typed{"Hi |12all", "second", "third"};
};

TEST_F(GlobalEditTest, OneColouringForEverySlot) {
  struct Case {
    int filterCount;
    const char* keys;
    std::string echo;  // what follows the prompt
    std::string body;
  };
  const Case cases[] = {
      {0, "", "", "Hi |12all|16\r\nsecond|16\r\nthird|16\r\n"},
      {3, "b", PromptEnd() + "Filter B\r\n", "|01Hi |12all|16\r\n|11second|16\r\n|01third|16\r\n"},
      {3, "!xx.", PromptEnd(), "|15Hi |12all|16\r\n|15second|16\r\n|15third|16\r\n"},
      {3, "$o", "Color O\r\n", "|15Hi |12all|16\r\n|15second|16\r\n|15third|16\r\n"},
  };
  for (const Case& c : cases) {
    // Without this the log lines of earlier cases would add up and the exact comparison fail.
    std::remove("wallnote.log");
    door->filters.filters = Filters(c.filterCount);
    devices.keys.Type(c.keys);
    GlobalSave(*door, typed);
    const std::string sent = Sent();
    EXPECT_TRUE(sent.ends_with(c.echo + kSaving)) << c.keys;
    if (c.filterCount == 0) {
      EXPECT_EQ(sent, kSaving);  // no prompt at all
    }
    for (char id : kSlotIds) {
      EXPECT_EQ(ReadFileBytes(MessageFileName(id)), StoredMessage(id, "JANE DOE", c.body))
          << c.keys << id;
    }
    EXPECT_EQ(ReadFileBytes("wallnote.log"), kLog) << c.keys;
    // A key left over would mean the prompt ended early, and it would answer the next case's
    // prompt.
    EXPECT_TRUE(devices.keys.empty()) << c.keys;
    EXPECT_EQ(devices.random.seeds(), 0);
  }
}

TEST_F(GlobalEditTest, RandomizeDrawsAFilterPerSlot) {
  struct Case {
    int filterCount;
    std::deque<double> draws;  // for slots 0, 1, 2, 3; the rest draw 0
    std::string firstFilters;  // the digit of the filter each of those slots gets
  };
  // The draw is multiplied by the number of filters, at most 6, and cut to a whole number: with 8
  // loaded, 0.17 gives 1.02, so filter 1, and 0.99 gives 5.94, so filter 5. With 2 loaded, 0.49
  // gives 0.98 and stays at filter 0.
  const Case cases[] = {
      {8, {0.0, 0.17, 0.5, 0.99}, "0135"},
      {2, {0.0, 0.49, 0.5, 0.99}, "0011"},
      {1, {0.99, 0.5, 0.0, 0.7}, "0000"},
  };
  for (const Case& c : cases) {
    door->filters.filters = Filters(c.filterCount);
    devices.random = ScriptedRandom(c.draws);
    devices.keys.Type("*");
    GlobalSave(*door, typed);
    EXPECT_TRUE(Sent().ends_with(PromptEnd() + "Random\r\n" + kSaving)) << c.firstFilters;
    EXPECT_EQ(devices.random.seeds(), 1);
    // The seed is the fixed clock's 21:15:02 as seconds since midnight, 76502.
    EXPECT_EQ(devices.random.lastSeed(), 21u * 3600 + 15 * 60 + 2);
    for (int slot = 1; slot <= kSlotCount; ++slot) {
      const char n = slot <= 4 ? c.firstFilters[static_cast<std::size_t>(slot - 1)] : '0';
      const std::string body =
          std::string("|0") + n + "Hi |12all|16\r\n|1" + n + "second|16\r\n|0" + n + "third|16\r\n";
      EXPECT_EQ(ReadFileBytes(MessageFileName(SlotId(slot))),
                StoredMessage(SlotId(slot), "JANE DOE", body))
          << c.firstFilters << slot;
    }
  }
}

}  // namespace
}  // namespace wallnote
