#include "platform/constant_time.h"

namespace wallnote {

bool ConstantTimeEqual(std::string_view a, std::string_view b) {
  // Every byte of the longer text is looked at, the lengths' difference
  // folded in, with no early return.
  unsigned difference = a.size() == b.size() ? 0U : 1U;
  const std::size_t longest = a.size() > b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < longest; ++i) {
    const auto x = static_cast<unsigned char>(i < a.size() ? a[i] : 0);
    const auto y = static_cast<unsigned char>(i < b.size() ? b[i] : 0);
    difference |= static_cast<unsigned>(x ^ y);
  }
  // A volatile read keeps the compiler from turning the loop into one that
  // stops at the first difference.
  volatile unsigned result = difference;
  return result == 0;
}

}  // namespace wallnote
