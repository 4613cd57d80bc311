#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "board/filter_table.h"

namespace wallnote {

struct Door;
class Terminal;

// The letters that name filters 1 to 26, in table order.
inline constexpr std::string_view kFilterLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Reads wallnote.col into the table, replacing what it held. The first item
// names filter A; after it, an item beginning with 0, 1 or 2 is a colour code
// of the current filter and any other item names the next filter (upper-cased).
// Filters past the 26th and codes past a filter's 10th are ignored, and a file
// with no item at all loads no filter. The logon checks that the file exists;
// a failure to open or read it is fatal.
void LoadColourFilters(FilterTable& table);

// Puts "|" and a code of the filter in front of each line in turn, starting
// over after the last code: with three codes, lines 1 to 7 get codes
// 1, 2, 3, 1, 2, 3, 1. A filter with no code leaves the lines as they are.
void ApplyFilter(const ColourFilter& filter, std::vector<std::string>& lines);

// Shows every filter: its letter and name, then one sample line per code in
// that code's colour. Between filters it asks "Press S to stop or any other
// key to continue..."; S (either case) ends the list there.
void ShowFilterList(Terminal& terminal, const FilterTable& table);

// The V command: "View Filters", the cleared screen with the centred
// "COLOR FILTERS" title and its rule, then the filter list.
void ViewFilters(Door& door);

}  // namespace wallnote
