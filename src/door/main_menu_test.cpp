#include "door/main_menu.h"

#include <gtest/gtest.h>

#include "testing/caller_texts.h"
#include "testing/door_fixture.h"

namespace wallnote {
namespace {

TEST(MainMenuTest, CallerSeesSixCommands) {
  DoorTest t;
  t.MakeDoor();
  t.devices.keys.Type("q");
  RunMainMenu(*t.door);
  EXPECT_EQ(t.Sent(), CallerMenu() + MainPrompt(false) + "Quit from Wallnote\r\n");
}

TEST(MainMenuTest, SysopSeesNineCommands) {
  DoorTest t;
  t.caller.securityLevel = 100;
  t.MakeDoor();
  t.devices.keys.Type("Q");
  RunMainMenu(*t.door);
  EXPECT_EQ(t.Sent(),
            BuiltInMenuHeading() + BuiltInMenuLine('A', "ssign Message") +
                BuiltInMenuLine('E', "dit Message") + BuiltInMenuLine('H', "elp With Wallnote") +
                BuiltInMenuLine('I', "nitialize Messages") +
                BuiltInMenuLine('L', "og of Wallnote Activity") +
                BuiltInMenuLine('Q', "uit to The Lakeside BBS") +
                BuiltInMenuLine('R', "ead Messages") + BuiltInMenuLine('S', "how Message Owners") +
                BuiltInMenuLine('V', "iew Color Filters") + MainPrompt(true) +
                "Quit from Wallnote\r\n");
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
