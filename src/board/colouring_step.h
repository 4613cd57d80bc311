#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "board/filter_table.h"

namespace wallnote {

class Terminal;

// The prefix of every stored line of a message left uncoloured: the "."
// choice.
inline constexpr std::string_view kUncolouredPrefix = "|15";

// What the colouring step decided: the text to put in front of every stored
// line, and whether the caller asked for a random filter per message.
struct Colouring {
  std::string linePrefix;
  bool randomize = false;
};

// Asks how to colour a confirmed message. With no filters loaded nothing is
// shown and the lines stay plain. Otherwise it offers the filter letters, "."
// for none ("|15"), "$" for a solid colour and "!" to view the filter list
// (after which the whole prompt is shown again); withRandom adds "*" on a
// second prompt line. A filter letter echoes "Filter X" and colours the lines
// in place; "*" colours nothing and sets randomize. Other keys ring the bell.
Colouring ChooseColouring(Terminal& terminal, const FilterTable& table,
                          std::vector<std::string>& lines, bool withRandom);

// ChooseColouring for a message the caller has already agreed to save. When
// the caller hangs up or a limit is reached while the question waits, the
// lines are still as typed: saveUncoloured writes them as the "." choice
// would, and the hang-up or the limit then goes on ending the visit. This is
// the one place that catches HangUp and LimitReached, and it always
// rethrows them.
Colouring ChooseColouringForSave(Terminal& terminal, const FilterTable& table,
                                 std::vector<std::string>& lines, bool withRandom,
                                 const std::function<void()>& saveUncoloured);

// Shows "Solid", the letters A to O each in its own colour and "Which color
// to use? (A-O) ", waits for one of those letters and echoes "Color X".
// Returns the prefix for that colour number in two digits: A gives "|01",
// O gives "|15".
std::string ChooseSolidColour(Terminal& terminal);

}  // namespace wallnote
