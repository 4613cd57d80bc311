#include "visit/direct_caller.h"

#include <gtest/gtest.h>

#include "testing/fatal_error_text.h"
#include "visit/caller_fields.h"

namespace wallnote {
namespace {

using Setting = std::optional<std::string>;

// Each setting as a sysop may write it, and the caller it makes: the record
// a drop file with the same lines would have given.
TEST(DirectCallerTest, TheSettingsMakeTheCallerADropFileWould) {
  struct Case {
    DirectSettings settings;
    const char* name;
    std::int32_t level;
    int minutes;
  };
  const Case cases[] = {
      {{}, "Guest", 0, 0},
      {{"", "", "", {}}, "Guest", 0, 0},
      {{"Mary Jane Doe\r\nX", "100", "45", {}}, "Mary Jane DoeX", 100, 45},
      {{"Cher", "2147483647", "32766", {}}, "Cher", 2147483647, 32766},
      {{"Bob  ", "0010", "0045", {}}, "Bob", 10, 45},
      {{"\nGuest\r", "100; rm -rf /", "60 minutes", {}}, "Guest", 0, 0},
      {{"Ann", " 5", "-5", {}}, "Ann", 0, 0},
      {{"Ann", "-5", "32767", {}}, "Ann", 0, 0},
      {{"Ann", "5x", "1.5", {}}, "Ann", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Caller caller = DirectCaller(c.settings);
    EXPECT_EQ(caller.callerName, c.name);
    EXPECT_EQ(caller.securityLevel, c.level);
    EXPECT_EQ(caller.timeLeftMinutes, c.minutes);
    EXPECT_EQ(caller.handOver, LineHandOver::kStandardIo);
    EXPECT_EQ(caller.graphicsMode, 1);
    EXPECT_EQ(caller.baudRate, 38400);
    EXPECT_EQ(caller.parity, 0);
    EXPECT_EQ(caller.dataBits, 8);
    EXPECT_EQ(caller.bbsName, "Wallnote");
    EXPECT_FALSE(IsLocalVisit(caller));
  }
}

// What no drop file could hold ends the visit as such a drop file does: a
// level past a signed 32-bit number overflows, a name part longer than a
// drop file's line is one the file could not hold.
TEST(DirectCallerTest, ALevelOrANameNoDropFileHoldsIsTheDropFilesError) {
  const std::string longest(kLongestDropFileLine, 'a');
  struct Case {
    DirectSettings settings;
    const char* error;
  };
  const Case cases[] = {
      {{"Ann", "2147483648", {}, {}}, "Error 6 at location 1"},
      {{"Ann", "99999999999999999999", {}, {}}, "Error 6 at location 1"},
      {{longest + "a", {}, {}, {}}, "Error 62 at location 1"},
      {{"Ann " + longest + "a", {}, {}, {}}, "Error 62 at location 1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FatalErrorText([&] { DirectCaller(c.settings); }), c.error)
        << c.settings.name.value_or("") << " " << c.settings.level.value_or("");
  }
  EXPECT_EQ(DirectCaller({longest + " " + longest, {}, {}, {}}).callerName,
            longest + " " + longest);
}

TEST(DirectCallerTest, TheOlderBbsNameSettingStandsInWhenTheNewerIsUnsetOrEmpty) {
  struct Case {
    Setting bbsName;  // WALLNOTE_BBS_NAME
    Setting direct;   // WALLNOTE_DIRECT_BBS
    Setting chosen;
  };
  const Case cases[] = {
      {{}, {}, {}},
      {{}, "Old Name", "Old Name"},
      {"", "Old Name", "Old Name"},
      {"New Name", "Old Name", "New Name"},
      {"New Name", {}, "New Name"},
      {{}, "", {}},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DirectBbsName(c.bbsName, {{}, {}, {}, c.direct}), c.chosen)
        << c.bbsName.value_or("(unset)") << " / " << c.direct.value_or("(unset)");
  }
}

}  // namespace
}  // namespace wallnote
