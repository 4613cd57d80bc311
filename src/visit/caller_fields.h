#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "visit/caller.h"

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

// The caller's line as a drop file gives it by its speed alone (DOOR.SYS,
// DOOR32.SYS): baudRate is the number at the start of speedLine, as
// Int32Field reads it, and parity and data bits stay as the line has them.
void ReadSpeedAlone(std::string_view speedLine, Caller& caller);

// A first and a last name as one callerName: one blank between them,
// trailing blanks removed.
std::string JoinedName(std::string_view first, std::string_view last);

// A name given on one line, split at its first blank into the first and the
// last name and joined as JoinedName does: what DORINFO's two lines would
// give for it.
std::string OneLineName(std::string_view name);

// text without the blanks and tabs at either end, as the lines of a drop
// file's numbers and words are read.
std::string_view WithoutBlanksAround(std::string_view text);

// text on one line: CR and LF dropped, as no drop-file line holds them.
std::string OnOneLine(std::string_view text);

// The BBS's name when the caller source gives none and no setting names it.
inline constexpr std::string_view kUnnamedBbs = "the BBS";

// The name WALLNOTE_BBS_NAME gives the BBS, used as written but on one line
// (CR and LF dropped, as no drop-file line holds them); nothing when unset or
// empty, and the caller source's name stays.
std::optional<std::string> BbsNameSetting(const std::optional<std::string>& setting);

// Throws the fatal drop-file error: a file missing a line the door reads, a
// line over kLongestDropFileLine bytes, or a hand-over the door cannot use.
[[noreturn]] void ThrowDropFileError();

// The longest drop-file line the door reads; a longer one is no drop file.
inline constexpr std::size_t kLongestDropFileLine = 4096;

}  // namespace wallnote
