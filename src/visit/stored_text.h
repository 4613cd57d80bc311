#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wallnote {

// A caller's line as it may be stored in a message file: every byte below 28
// (ESC among them) is dropped, and so is a 0xC2 directly before a byte from
// 0x80 to 0x9F, since a UTF-8 terminal on a code page 437 line reads that
// pair as a C1 control (0xC2 0x9B is CSI). Whatever another caller is later
// sent of the line then only shows text and colours.
std::string StorableLine(std::string_view line);

// Every line of a caller's message made storable.
void MakeStorable(std::vector<std::string>& lines);

// A whole message file made storable line by line, its CR LF (or LF) line
// ends kept: what a restore writes back, whoever's text it holds.
std::string StorableMessageFile(std::string_view file);

}  // namespace wallnote
