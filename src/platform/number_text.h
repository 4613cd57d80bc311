#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace wallnote {

// Reads the number written at the start of text: leading blanks (spaces) skipped, then
// an optional sign, digits and one decimal point. Text that does not start with
// a number reads as 0.
double ReadNumber(std::string_view text);

// True when text, after leading blanks, starts with a number ReadNumber takes:
// an optional sign and at least one digit, before or after a decimal point.
bool StartsWithNumber(std::string_view text);

// The nearest whole number, halves going to the even neighbour, clamped to the
// range of a 32-bit integer.
std::int32_t NearestInteger(double value);

// A count on an optional line of a settings file: the nearest whole number
// the line starts with. A line that does not start with a number ("0" is a
// count, "none" is not) or holds a negative one, a slip rather than a wish,
// gives fallback.
std::int32_t OptionalCount(std::string_view line, std::int32_t fallback);

// True when the nearest whole number to value lies in [low, high].
bool FitsInteger(double value, double low, double high);

// The letter case helpers of the door: only a to z and A to Z change, every
// other byte (code page 437 letters included) stays as it is.
char ToUpper(char c);
char ToLower(char c);
std::string UpperCase(std::string_view text);

// True when word, in either letter case, is one of text's blank-separated
// words.
bool HasWord(std::string_view text, std::string_view word);

}  // namespace wallnote
