/*
 * Folds callers' names for comparison and strips control bytes from them.
 */
#include "visit/caller_name.h"

#include "platform/number_text.h"

namespace wallnote {

std::string FoldedCallerName(std::string_view name) {
  std::string folded;
  bool blankPending = false;
  for (const char c : UpperCase(name)) {
    if (c == ' ') {
      // A blank is only noted here and written before the next character, so blanks at either end
      // vanish.
      blankPending = !folded.empty();
      continue;
    }
    if (blankPending) folded += ' ';
    blankPending = false;
    folded += c;
  }
  return folded;
}

bool SameCallerName(std::string_view a, std::string_view b) {
  const std::string folded = FoldedCallerName(a);
  return !folded.empty() && folded == FoldedCallerName(b);
}

std::string CleanCallerName(std::string_view name) {
  std::string clean;
  for (const char c : name) {
    // Where char is signed, bytes from 128 up would be negative and be dropped as below 32.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte != 127) clean += c;
  }
  return clean;
}

}  // namespace wallnote
