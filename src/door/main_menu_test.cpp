#include "door/main_menu.h"

#include <gtest/gtest.h>

#include "testing/door_fixture.h"

namespace wallnote {
namespace {

std::string MenuLine(char key, const std::string& text) {
  return Ansi(10, 0) + std::string(24, ' ') + "[" + Ansi(15, 1) + key + Ansi(10, 0) + "]" +
         Ansi(11, 0) + text + "\r\n";
}

std::string Header() {
  return Ansi(12, 0) + std::string(24, ' ') + "Wallnote 1.0r Available Commands\r\n" + Ansi(14, 0) +
         std::string(23, ' ') + std::string(33, '\xCD') + "\r\n";
}

std::string Prompt(bool sysop) {
  return "\r\n" + Ansi(10, 0) + "Your Selection " + Ansi(15, 0) +
         (sysop ? "(A,E,H,I,L,Q,R,S,? for Commands) " : "(E,H,Q,R,S,? for Commands) ") +
         Ansi(9, 0) + "-" + Ansi(11, 0) + "=" + Ansi(14, 0) + "]" + Ansi(12, 0) + "* " +
         Ansi(13, 0);
}

const std::string kCallerMenu =
    Header() + MenuLine('E', "dit Message") + MenuLine('H', "elp With Wallnote") +
    MenuLine('Q', "uit to The Lakeside BBS") + MenuLine('R', "ead Messages") +
    MenuLine('S', "how Message Owners") + MenuLine('V', "iew Color Filters");

TEST(MainMenuTest, CallerSeesSixCommands) {
  DoorTest t;
  t.MakeDoor();
  t.devices.keys.Type("q");
  RunMainMenu(*t.door);
  EXPECT_EQ(t.Sent(), kCallerMenu + Prompt(false) + "Quit from Wallnote\r\n");
}

TEST(MainMenuTest, SysopSeesNineCommands) {
  DoorTest t;
  t.caller.securityLevel = 100;
  t.MakeDoor();
  t.devices.keys.Type("Q");
  RunMainMenu(*t.door);
  EXPECT_EQ(t.Sent(), Header() + MenuLine('A', "ssign Message") + MenuLine('E', "dit Message") +
                          MenuLine('H', "elp With Wallnote") + MenuLine('I', "nitialize Messages") +
                          MenuLine('L', "og of Wallnote Activity") +
                          MenuLine('Q', "uit to The Lakeside BBS") + MenuLine('R', "ead Messages") +
                          MenuLine('S', "how Message Owners") + MenuLine('V', "iew Color Filters") +
                          Prompt(true) + "Quit from Wallnote\r\n");
}

TEST(MainMenuTest, RefusedKeysRingAndEnterShowsThePromptAgain) {
  DoorTest t;
  t.MakeDoor();
  // A, I and L belong to the sysop; P, digits, blanks and a local arrow key
  // run nothing.
  t.devices.keys.Type("aiLP5 ").Local(std::string("\0H", 2)).Type("\r?q");
  RunMainMenu(*t.door);
  EXPECT_EQ(t.Sent(), kCallerMenu + Prompt(false) + "\a\a\a\a\a\a\a" + "\r\n" + Prompt(false) +
                          "Available Commands\r\n\r\n" + kCallerMenu + Prompt(false) +
                          "Quit from Wallnote\r\n");
}

TEST(MainMenuTest, CommandsReturnToThePromptWithoutTheMenu) {
  DoorTest t;
  t.MakeDoor();
  WriteFileBytes("wallnote.an3", "\r\nthree\r\n");
  t.devices.keys.Type("r3v").Type("q");
  RunMainMenu(*t.door);
  std::string sent = t.Sent();
  EXPECT_NE(sent.find(Prompt(false) + "Read Messages\r\n"), std::string::npos);
  EXPECT_NE(sent.find("three\r\n" + Prompt(false) + "View Filters\r\n"), std::string::npos);
  EXPECT_EQ(sent.find(kCallerMenu, 1), std::string::npos) << "the menu is shown once";
}

TEST(MainMenuTest, MenuFileNeedsBothForms) {
  DoorTest t;
  WriteFileBytes("menu.ans", "\x1b[1mMENU\r\n");
  t.MakeDoor();
  t.devices.keys.Type("q");
  RunMainMenu(*t.door);
  EXPECT_EQ(t.Sent(), kCallerMenu + Prompt(false) + "Quit from Wallnote\r\n");
  WriteFileBytes("menu.asc", "MENU\r\n");
  t.devices.keys.Type("q");
  RunMainMenu(*t.door);
  EXPECT_EQ(t.Sent(), "\x1b[1mMENU\r\n" + Prompt(false) + "Quit from Wallnote\r\n");
}

}  // namespace
}  // namespace wallnote
