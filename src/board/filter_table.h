#pragma once

#include <string>
#include <vector>

namespace wallnote {

// A named list of two-character pipe colour codes ("00" to "23") that colours a
// message line by line, starting over after the last code.
struct ColourFilter {
  std::string name;  // upper case
  std::vector<std::string> codes;
};

// The filters loaded from wallnote.col at logon, in file order; filter 1 has
// the letter A.
struct FilterTable {
  static constexpr std::size_t kMaxFilters = 26;
  static constexpr std::size_t kMaxCodes = 10;
  std::vector<ColourFilter> filters;
};

}  // namespace wallnote
