#include "board/colour_filters.h"

#include "board/field_reader.h"
#include "platform/number_text.h"
#include "terminal/pager.h"
#include "terminal/terminal.h"
#include "visit/door.h"
#include "visit/file_names.h"
#include "visit/slots.h"

namespace wallnote {
namespace {

bool IsColourCode(const std::string& item) {
  return !item.empty() && (item[0] == '0' || item[0] == '1' || item[0] == '2');
}

}  // namespace

void LoadColourFilters(FilterTable& table) {
  table.filters.clear();
  FieldReader reader(kFilterFile, ErrorLocation::kFilterRead);
  std::string item;
  // Codes that follow an ignored 27th (or later) name belong to no filter
  // that is kept, so they are dropped with it.
  bool keeping = false;
  bool first = true;
  while (reader.Next(item)) {
    // The first item always names a filter, even "09": codes need a filter
    // to belong to.
    if (first || !IsColourCode(item)) {
      first = false;
      keeping = table.filters.size() < FilterTable::kMaxFilters;
      if (keeping) table.filters.push_back(ColourFilter{UpperCase(item), {}});
      continue;
    }
    if (!keeping) continue;
    std::vector<std::string>& codes = table.filters.back().codes;
    if (codes.size() < FilterTable::kMaxCodes) codes.push_back(item);
  }
}

void ApplyFilter(const ColourFilter& filter, std::vector<std::string>& lines) {
  if (filter.codes.empty()) return;
  std::size_t position = 0;
  for (std::string& line : lines) {
    line.insert(0, "|" + filter.codes[position]);
    position = (position + 1) % filter.codes.size();
  }
}

void ShowFilterList(Terminal& terminal, const FilterTable& table) {
  const std::size_t count = table.filters.size();
  for (std::size_t i = 0; i < count; ++i) {
    const ColourFilter& filter = table.filters[i];
    terminal.SendLine("");
    terminal.SetColor(11, 0);
    terminal.SendText("FILTER ");
    terminal.SetColor(15, 0);
    terminal.SendText(kFilterLetters.substr(i, 1));
    terminal.SetColor(11, 0);
    terminal.SendText(". ");
    terminal.SetColor(14, 0);
    terminal.SendLine(filter.name);
    for (const std::string& code : filter.codes) {
      // Background codes (16 to 23) ask for a foreground the terminal does
      // not have; it shows them in white.
      terminal.SetColor(NearestInteger(ReadNumber(code)), 0);
      terminal.SendLine("This is a line from a message using the " + filter.name +
                        " color filter.");
    }
    if (i + 1 == count || AskStopOrContinue(terminal)) return;
  }
}

void ViewFilters(Door& door) {
  Terminal& t = door.terminal;
  t.SendLine("View Filters");
  t.SendLine("");
  t.ClearScreen();
  t.SetColor(10, 0);
  t.CenterLine("COLOR FILTERS");
  t.SetColor(12, 0);
  t.CenterLine(std::string(13, '\xCD'));
  ShowFilterList(t, door.filters);
}

}  // namespace wallnote
