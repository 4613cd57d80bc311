#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wallnote {

// The lines of a message file's bytes as the read command takes them: a line
// ends at LF, a CR before it is dropped, and a Ctrl-Z ends the text.
std::vector<std::string> MessageLines(std::string_view file);

// The author a message file names after "FROM: " in its header (its second
// line), without colour codes; empty when the header has no FROM part.
std::string MessageAuthor(std::string_view file);

// The first body line (the line after the rule) as stored, colour codes and
// all; empty when the message has none.
std::string FirstBodyLine(std::string_view file);

}  // namespace wallnote
