/*
 * Checks the code page tables and the UTF-8 encoder in both directions, partly against fixed
 * samples and partly by a round trip over all 256 bytes.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace wallnote {
namespace {

TEST(Cp437Test, ShowsUpperHalfBytesAsTheirCharacters) {
  struct Case {
    unsigned char byte;
    const char* utf8;
  };
  // 0x80 and 0xFF are the two ends of the upper-half table, so a shifted entry shows up there.
  const Case cases[] = {
      {0x80, "Ç"}, {0x82, "é"}, {0x9E, "₧"}, {0x9F, "ƒ"}, {0xA9, "⌐"}, {0xB0, "░"},
      {0xB3, "│"}, {0xBA, "║"}, {0xC4, "─"}, {0xC9, "╔"}, {0xCD, "═"}, {0xDB, "█"},
      {0xDF, "▀"}, {0xE0, "α"}, {0xE1, "ß"}, {0xE6, "µ"}, {0xEC, "∞"}, {0xF9, "∙"},
      {0xFA, "·"}, {0xFB, "√"}, {0xFC, "ⁿ"}, {0xFD, "²"}, {0xFE, "■"}, {0xFF, "\u00A0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp437ToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8)
        << "byte " << int{c.byte};
  }
}

TEST(Cp437Test, PassesAsciiAndControlBytesUnchanged) {
  const std::string text = "\x1b[1;33mHi!\r\n\x07\x7f~";
  EXPECT_EQ(Cp437ToUtf8(text), text);
  EXPECT_EQ(Cp437ToUtf8("\x1b[0m\xC9\xCD\xBB"), "\x1b[0m╔═╗");
}

TEST(Cp437Test, EveryByteComesBackFromItsCharacter) {
  // An int counter, because an unsigned char would wrap from 255 to 0 and never end the loop. A
  // character listed twice in the table would fail here, as the scan returns the first match.
  for (int b = 0; b < 256; ++b) {
    const unsigned char byte = static_cast<unsigned char>(b);
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(byte)), byte) << "byte " << b;
  }
}

// Look-alikes go one way only: Greek mu gives 0xE6, but 0xE6 gives back the micro sign U+00B5.
TEST(Cp437Test, MapsLookAlikesAndRefusesWhatThePcCannotShow) {
  struct Case {
    char32_t character;
    std::optional<unsigned char> byte;
  };
  const Case cases[] = {
      {U'\u03BC', 0xE6},     // Greek mu, shown with the micro sign
      {U'\u03B2', 0xE1},     // Greek beta, shown with sharp s
      {U'\u2126', 0xEA},     // ohm sign
      {U'€', std::nullopt},  // newer than the code page
      {U'中', std::nullopt}, {U'😀', std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UnicodeToCp437(c.character), c.byte)
        << "U+" << std::hex << static_cast<std::uint32_t>(c.character);
  }
}

TEST(Cp437Test, WritesUtf8OfEveryLength) {
  struct Case {
    char32_t character;
    const char* utf8;
  };
  // One character for each length; U+00E9 splits into 0xC0 | 3 and 0x80 | 0x29, which is C3 A9.
  const Case cases[] = {
      {U'A', "A"}, {U'é', "\xC3\xA9"}, {U'═', "\xE2\x95\x90"}, {U'😀', "\xF0\x9F\x98\x80"}};
  for (const Case& c : cases) {
    std::string out;
    AppendUtf8(c.character, out);
    EXPECT_EQ(out, c.utf8);
  }
}

TEST(Cp437Test, ControlBytesShowTheirPicturesAsGlyphs) {
  EXPECT_EQ(Cp437Glyph(0x00), U' ');
  EXPECT_EQ(Cp437Glyph(0x01), U'\u263A');
  // As a glyph, escape is an arrow; Cp437ToUnicode leaves it a control character.
  EXPECT_EQ(Cp437Glyph(0x1B), U'\u2190');
  EXPECT_EQ(Cp437Glyph(0x7F), U'\u2302');
  EXPECT_EQ(Cp437Glyph('A'), U'A');
  EXPECT_EQ(Cp437Glyph(0xCD), U'\u2550');
}

}  // namespace
}  // namespace wallnote
