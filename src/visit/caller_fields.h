#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace wallnote {

// The rules every caller source follows for the fields of the Caller record,
// whatever file or handshake they come from.

// The display form of a BBS name given in upper case: "THE LAKESIDE BBS"
// gives "The Lakeside BBS".
std::string TitleCase(std::string_view text);

// The time left a caller source gives, in minutes: a whole number from 1 to
// 32766 alone on its line (blanks and tabs around it allowed); 0 (no limit)
// for anything else, a city included.
int ParseTimeLeftLine(std::string_view line);

// The number at the start of text (as ReadNumber reads it) in a field of
// signed 16 or 32 bits; a number too large for its field is the fatal
// "overflow" at the drop file.
int Int16Field(std::string_view text);
std::int32_t Int32Field(std::string_view text);

// A first and a last name as one callerName: one blank between them,
// trailing blanks removed.
std::string JoinedName(std::string_view first, std::string_view last);

}  // namespace wallnote
