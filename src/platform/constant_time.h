#pragma once

#include <string_view>

namespace wallnote {

// True when a and b hold the same bytes. Its time depends on the lengths
// only, never on where the first difference lies, so a secret compared with
// it cannot be guessed byte by byte from how long a refusal takes.
bool ConstantTimeEqual(std::string_view a, std::string_view b);

}  // namespace wallnote
