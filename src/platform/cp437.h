#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace wallnote {

// The character code page 437 shows for a byte. Bytes below 0x80 are ASCII
// and map to themselves (control bytes stay control bytes, so ANSI sequences
// keep working); 0x80 to 0xFF are the accented letters, box drawing and
// symbols of the PC character set.
char32_t Cp437ToUnicode(unsigned char byte);

// The character the PC's screen shows for a byte put straight into it: as
// Cp437ToUnicode, except that the control bytes show their pictures (smiling
// faces, card suits, arrows; byte 127 a house) and byte 0 a blank. For a
// page or a sysop's terminal, where a control byte must not act.
char32_t Cp437Glyph(unsigned char byte);

// The code page 437 byte that shows this character: ASCII as itself, and
// every character of the upper half (plus a few look-alikes, such as Greek mu
// for the micro sign) as its byte. Nothing for a character the PC cannot show.
std::optional<unsigned char> UnicodeToCp437(char32_t character);

// Text in code page 437 as UTF-8: ASCII bytes unchanged, each upper-half byte
// as the UTF-8 form of its character.
std::string Cp437ToUtf8(std::string_view text);

// Appends the UTF-8 form of one character (at most U+10FFFF) to out.
void AppendUtf8(char32_t character, std::string& out);

// How many bytes the UTF-8 sequence that starts with lead has: 2 to 4, or 0
// for a byte that starts none (ASCII, a continuation byte, 0xC0, 0xC1 and
// 0xF5 to 0xFF).
std::size_t Utf8SequenceLength(unsigned char lead);

// The character of a complete UTF-8 sequence (as long as its lead byte says,
// continuation bytes checked by the caller), or nothing for an overlong form,
// a surrogate or a character beyond U+10FFFF.
std::optional<char32_t> DecodeUtf8(std::string_view bytes);

}  // namespace wallnote
