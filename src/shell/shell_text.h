#pragma once

#include <string>
#include <string_view>

namespace wallnote {

// How standard output shows the board's code page 437 text.
struct ShellOutput {
  bool utf8 = false;      // the locale names UTF-8: code page 437 goes out as UTF-8
  bool terminal = false;  // a terminal: colours, and no control byte acts
  int width = 80;         // the terminal's columns
};

// True when the first of LC_ALL, LC_CTYPE and LANG that is set (and not
// empty) names UTF-8, in any spelling ("UTF-8", "utf8").
bool LocaleIsUtf8(const char* lcAll, const char* lcCtype, const char* lang);

// Board text for standard output: as UTF-8 or as the bytes themselves. On a
// terminal a control byte never reaches it as itself, so a message cannot
// move the cursor or retitle the window: it shows its picture in UTF-8 and
// "?" otherwise.
std::string ShellText(std::string_view cp437, const ShellOutput& output);

// A line of board text cut to the terminal's width on a terminal; never cut
// otherwise.
std::string CutToWidth(std::string_view cp437, const ShellOutput& output);

// A stored message file as the read command shows it, in ANSI colours on a
// terminal and without colour otherwise; lines end in LF.
std::string ShowMessageText(const std::string& file, const ShellOutput& output);

}  // namespace wallnote
