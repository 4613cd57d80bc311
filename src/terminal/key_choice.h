#pragma once

#include <string_view>

namespace wallnote {

class Terminal;

// Shows a choosable key the way every prompt does: the opening text (usually
// "[") and "]" in light green, the key in white on blue, then the words in
// light cyan. No line end.
void SendKeyChoice(Terminal& terminal, std::string_view key, std::string_view words,
                   std::string_view open = "[");

}  // namespace wallnote
