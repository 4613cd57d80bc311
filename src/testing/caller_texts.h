#pragma once

// Texts the caller sees at the main menu and when leaving, as the end-to-end
// tests expect them, and the configuration they run with.

#include <string>

#include "testing/door_fixture.h"

namespace wallnote {

inline const std::string kTestConfig = "Wallnote\r\nnew.msg\r\n100\r\n10\r\n";

// The blanks that centre a text of visibleLength characters, then text.
inline std::string Centred(const std::string& text, std::size_t visibleLength) {
  return std::string(static_cast<std::size_t>(CenteringCount(visibleLength)), ' ') + text;
}

inline std::string MainPrompt(bool sysop) {
  return "\r\n" + Ansi(10, 0) + "Your Selection " + Ansi(15, 0) +
         (sysop ? "(A,E,H,I,L,Q,R,S,? for Commands) " : "(E,H,Q,R,S,? for Commands) ") +
         Ansi(9, 0) + "-" + Ansi(11, 0) + "=" + Ansi(14, 0) + "]" + Ansi(12, 0) + "* " +
         Ansi(13, 0);
}

inline std::string Farewell() {
  return "\r\n" + Ansi(14, 0) + "Thank you for using Wallnote 1.0r! " + Ansi(10, 0) +
         "Now returning you to The Lakeside BBS...\r\n";
}

// The title of the built-in menu and the double rule under it.
inline std::string BuiltInMenuHeading() {
  return Ansi(12, 0) + std::string(24, ' ') + "Wallnote 1.0r Available Commands\r\n" + Ansi(14, 0) +
         std::string(23, ' ') + std::string(33, '\xCD') + "\r\n";
}

inline std::string BuiltInMenuLine(char key, const std::string& text) {
  return Ansi(10, 0) + std::string(24, ' ') + "[" + Ansi(15, 1) + key + Ansi(10, 0) + "]" +
         Ansi(11, 0) + text + "\r\n";
}

// The built-in menu as an ordinary caller sees it, without the prompt.
inline std::string CallerMenu() {
  return BuiltInMenuHeading() + BuiltInMenuLine('E', "dit Message") +
         BuiltInMenuLine('H', "elp With Wallnote") +
         BuiltInMenuLine('Q', "uit to The Lakeside BBS") + BuiltInMenuLine('R', "ead Messages") +
         BuiltInMenuLine('S', "how Message Owners") + BuiltInMenuLine('V', "iew Color Filters");
}

}  // namespace wallnote
