#include "door/main_menu.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "testing/caller_texts.h"
#include "testing/door_fixture.h"
#include "testing/fakes.h"

namespace wallnote {
namespace {

// A caller sees six commands, the sysop nine; Q quits in either case.
TEST(MainMenuTest, ShowsTheCommandsOfTheCallersLevel) {
  struct Case {
    const char* name;
    std::int32_t level;
    std::string quit;
    std::string menu;
  };
  const Case cases[] = {
      {"caller", 10, "q", CallerMenu()},
      {"sysop", 100, "Q",
       BuiltInMenuHeading() + BuiltInMenuLine('A', "ssign Message") +
           BuiltInMenuLine('E', "dit Message") + BuiltInMenuLine('H', "elp With Wallnote") +
           BuiltInMenuLine('I', "nitialize Messages") +
           BuiltInMenuLine('L', "og of Wallnote Activity") +
           BuiltInMenuLine('Q', "uit to The Lakeside BBS") + BuiltInMenuLine('R', "ead Messages") +
           BuiltInMenuLine('S', "how Message Owners") + BuiltInMenuLine('V', "iew Color Filters")},
  };
  for (const Case& c : cases) {
    DoorTest t;
    t.caller.securityLevel = c.level;
    t.MakeDoor();
    t.devices.keys.Type(c.quit);
    RunMainMenu(*t.door);
    EXPECT_EQ(t.Sent(), c.menu + MainPrompt(t.caller.isSysop) + "Quit from Wallnote\r\n") << c.name;
  }
}

TEST(MainMenuTest, RefusedKeysRingAndEnterShowsThePromptAgain) {
  DoorTest t;
  t.MakeDoor();
  // A, I and L belong to the sysop; P, digits, blanks and a local arrow key
  // run nothing.
  t.devices.keys.Type("aiLP5 ").Local(std::string("\0H", 2)).Type("\r?q");
  RunMainMenu(*t.door);
  EXPECT_EQ(t.Sent(), CallerMenu() + MainPrompt(false) + "\a\a\a\a\a\a\a" + "\r\n" +
                          MainPrompt(false) + "Available Commands\r\n\r\n" + CallerMenu() +
                          MainPrompt(false) + "Quit from Wallnote\r\n");
}

// At the sysop's prompt an Up arrow must not start Assign Messages (its A),
// nor F1 or a Linux console F1 anything else: each is one key, one bell.
TEST(MainMenuTest, CallerEscapeSequencesRingOnceAndRunNothing) {
  struct Case {
    const char* name;
    std::vector<std::string> bursts;
    std::string bells;
  };
  const Case cases[] = {
      {"arrows whole", {"\x1b[A", "\x1b[D"}, "\a\a"},
      {"Up byte by byte", {"\x1b", "[", "A"}, "\a"},
      {"F1 and Home", {"\x1bOP", "\x1b[1~"}, "\a\a"},
      {"Linux console F1 byte by byte", {"\x1b", "[", "[", "A"}, "\a"},
      {"modified arrow", {"\x1b[1;5", "A"}, "\a"},
      {"lone ESC", {"\x1b", ""}, "\a"},
      // The first key rings; the drop before the next wait falls inside the
      // Up arrow, whose A arrives after it.
      {"Up straddling a type-ahead drop", {"x\x1b[", "A"}, "\a"},
  };
  for (const Case& c : cases) {
    DoorTest t;
    t.caller.securityLevel = 100;
    t.MakeDoor();
    for (const std::string& burst : c.bursts) {
      if (burst.empty()) {
        t.devices.keys.Silence();
      } else {
        t.devices.keys.Caller(burst);
      }
    }
    t.devices.keys.Type("q");
    RunMainMenu(*t.door);
    const std::string sent = t.Sent();
    EXPECT_TRUE(sent.ends_with(MainPrompt(true) + c.bells + "Quit from Wallnote\r\n"))
        << c.name << ": " << sent.substr(sent.size() - 40);
  }
}

TEST(MainMenuTest, CommandsReturnToThePromptWithoutTheMenu) {
  DoorTest t;
  t.MakeDoor();
  WriteFileBytes("wallnote.an3", "\r\nthree\r\n");
  t.devices.keys.Type("r3v").Type("q");
  RunMainMenu(*t.door);
  std::string sent = t.Sent();
  EXPECT_NE(sent.find(MainPrompt(false) + "Read Messages\r\n"), std::string::npos);
  EXPECT_NE(sent.find("three\r\n" + MainPrompt(false) + "View Filters\r\n"), std::string::npos);
  EXPECT_EQ(sent.find(CallerMenu(), 1), std::string::npos) << "the menu is shown once";
}

TEST(MainMenuTest, ASysopOfABannedBbsMayNotAssignOrInitialize) {
  DoorTest t;
  t.caller.securityLevel = 100;
  t.caller.callerName = "keeper [LKS]";
  t.caller.bbsTag = "LKS";
  t.MakeDoor();
  WriteFileBytes("wallnote.ban", "[LKS]\n");
  t.devices.keys.Type("aiq");
  RunMainMenu(*t.door);
  const std::string refused = Ansi(12, 0) + "Sorry, You May Not Write On This Wall.\r\n";
  const std::string sent = t.Sent();
  // Each command is refused at once, straight after the prompt's key.
  const std::string prompt = MainPrompt(true);
  EXPECT_NE(sent.find(prompt + refused + prompt + refused + prompt), std::string::npos) << sent;
  EXPECT_EQ(ReadFileBytes("wallnote.log"), kFixedStamp + "*** BANNED: keeper [LKS]\r\n" +
                                               kFixedStamp + "*** BANNED: keeper [LKS]\r\n");
}

TEST(MainMenuTest, MenuFileNeedsBothForms) {
  DoorTest t;
  WriteFileBytes("menu.ans", "\x1b[1mMENU\r\n");
  t.MakeDoor();
  t.devices.keys.Type("q");
  RunMainMenu(*t.door);
  EXPECT_EQ(t.Sent(), CallerMenu() + MainPrompt(false) + "Quit from Wallnote\r\n");
  WriteFileBytes("menu.asc", "MENU\r\n");
  t.devices.keys.Type("q");
  RunMainMenu(*t.door);
  EXPECT_EQ(t.Sent(), "\x1b[1mMENU\r\n" + MainPrompt(false) + "Quit from Wallnote\r\n");
}

}  // namespace
}  // namespace wallnote
