/*
 * Turns the caller's keypress into a way of storing a confirmed message: a prefix for the lines, a
 * randomize flag, or filter codes written straight into the lines. The prompt is drawn in a loop,
 * so viewing the filter list returns to the same question, while the solid choice asks a second
 * one. The save variant wraps this dialogue so an interrupted visit stores its text before the
 * exception travels on.
 */
#include "board/colouring_step.h"

#include "board/colour_filters.h"
#include "platform/failures.h"
#include "terminal/key_choice.h"
#include "terminal/terminal.h"

namespace wallnote {
namespace {

// A letter's position plus one is its colour number, so A is 1 and O is 15; reordering the letters
// changes the stored codes.
constexpr std::string_view kSolidLetters = "ABCDEFGHIJKLMNO";

void ShowPrompt(Terminal& terminal, char lastLetter, bool withRandom) {
  terminal.SetColor(11, 0);
  terminal.SendText("Filter: Use ");
  SendKeyChoice(terminal, std::string("A-") + lastLetter, "Filter, ");
  SendKeyChoice(terminal, ".", "None, ");
  if (withRandom) {
    terminal.SendLine("");
    // Twelve blanks put this bracket under the first bracket of the line above.
    SendKeyChoice(terminal, "*", "Randomize, ", "            [");
  }
  SendKeyChoice(terminal, "$", "Solid or ");
  SendKeyChoice(terminal, "!", "View Filters? ");
  terminal.SetColor(13, 0);
}

}  // namespace

Colouring ChooseColouring(Terminal& terminal, const FilterTable& table,
                          std::vector<std::string>& lines, bool withRandom) {
  const std::size_t count = table.filters.size();
  if (count == 0) return Colouring{};
  // The early return above keeps this non-empty, which letters.back() needs. substr stops at the
  // end of kFilterLetters, so filters beyond it get no letter.
  const std::string_view letters = kFilterLetters.substr(0, count);
  const std::string allowed = std::string(letters) + (withRandom ? "*.$!" : ".$!");
  for (;;) {
    ShowPrompt(terminal, letters.back(), withRandom);
    const char key = terminal.WaitForChoice(allowed);
    switch (key) {
      case '!':
        terminal.SendLine("View Filters");
        ShowFilterList(terminal, table);
        terminal.SendLine("");
        continue;
      case '.':
        return Colouring{std::string(kUncolouredPrefix), false};
      case '$':
        return Colouring{ChooseSolidColour(terminal), false};
      case '*':
        return Colouring{"", true};
      default:
        terminal.SendLine(std::string("Filter ") + key);
        // The letter's position is the filter's index: C picks filters[2].
        ApplyFilter(table.filters[letters.find(key)], lines);
        // The prefix stays empty because the lines now carry their own codes.
        return Colouring{};
    }
  }
}

Colouring ChooseColouringForSave(Terminal& terminal, const FilterTable& table,
                                 std::vector<std::string>& lines, bool withRandom,
                                 const std::function<void()>& saveUncoloured) {
  try {
    return ChooseColouring(terminal, table, lines, withRandom);
  } catch (const HangUp&) {
    // If this call throws, its exception replaces the hang-up being handled.
    saveUncoloured();
    throw;
  } catch (const LimitReached&) {
    saveUncoloured();
    throw;
  }
}

std::string ChooseSolidColour(Terminal& terminal) {
  terminal.SendLine("Solid");
  terminal.SendLine("");
  for (std::size_t c = 1; c <= kSolidLetters.size(); ++c) {
    terminal.SetColor(static_cast<int>(c), 0);
    terminal.SendText(std::string(1, kSolidLetters[c - 1]) + " ");
  }
  terminal.SendLine("");
  terminal.SetColor(10, 0);
  terminal.SendLine("");
  terminal.SendText("Which color to use? (A-O) ");
  terminal.SetColor(13, 0);
  const char key = terminal.WaitForChoice(kSolidLetters);
  terminal.SendLine(std::string("Color ") + key);
  const std::size_t number = kSolidLetters.find(key) + 1;
  // Colour 3 becomes "|03" and colour 10 becomes "|10".
  return (number < 10 ? "|0" : "|") + std::to_string(number);
}

}  // namespace wallnote
