#include "board/colouring_step.h"

#include "board/colour_filters.h"
#include "terminal/terminal.h"

namespace wallnote {
namespace {

constexpr std::string_view kSolidLetters = "ABCDEFGHIJKLMNO";

// One piece of a prompt: a text in its colour.
struct Piece {
  int fg, bg;
  std::string text;
};

void Show(Terminal& terminal, const std::vector<Piece>& pieces) {
  for (const Piece& piece : pieces) {
    terminal.SetColor(piece.fg, piece.bg);
    terminal.SendText(piece.text);
  }
}

// A choosable key in white on blue between light-green brackets.
std::vector<Piece> Key(std::string bracketOpen, std::string key, std::string words) {
  return {{10, 0, std::move(bracketOpen)},
          {15, 1, std::move(key)},
          {10, 0, "]"},
          {11, 0, std::move(words)}};
}

void ShowPrompt(Terminal& terminal, char lastLetter, bool withRandom) {
  terminal.SetColor(11, 0);
  terminal.SendText("Filter: Use ");
  Show(terminal, Key("[", std::string("A-") + lastLetter, "Filter, "));
  Show(terminal, Key("[", ".", "None, "));
  if (withRandom) {
    terminal.SendLine("");
    // Twelve blanks put this bracket under the first bracket of the line above.
    Show(terminal, Key("            [", "*", "Randomize, "));
  }
  Show(terminal, Key("[", "$", "Solid or "));
  Show(terminal, Key("[", "!", "View Filters? "));
  terminal.SetColor(13, 0);
}

}  // namespace

Colouring ChooseColouring(Terminal& terminal, const FilterTable& table,
                          std::vector<std::string>& lines, bool withRandom) {
  const std::size_t count = table.filters.size();
  if (count == 0) return Colouring{};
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
        return Colouring{"|15", false};
      case '$':
        return Colouring{ChooseSolidColour(terminal), false};
      case '*':
        return Colouring{"", true};
      default:
        terminal.SendLine(std::string("Filter ") + key);
        ApplyFilter(table.filters[letters.find(key)], lines);
        return Colouring{};
    }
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
  return (number < 10 ? "|0" : "|") + std::to_string(number);
}

}  // namespace wallnote
