/*
 * Checks the decoder with a table of byte strings, each fed once whole and once a byte at a time,
 * so that held state across reads must not change the result.
 */
#include "devices/utf8_decoder.h"

#include <gtest/gtest.h>

#include <string>

namespace wallnote {
namespace {

constexpr char kSub = Utf8Decoder::kRefused;

// Never calls Pause, so a character left unfinished at the end would add nothing to the result.
std::string Decode(const std::string& bytes) {
  Utf8Decoder decoder;
  std::string out;
  decoder.Feed(bytes, out);
  return out;
}

TEST(Utf8DecoderTest, TurnsCharactersIntoCodePage437Bytes) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string out;
  };
  // The number of kSub bytes shows where a sequence is given up. C0 starts no character, so C0 AF
  // is two refusals, while E0 is a valid lead and E0 80 AF is one. In C3 C3 A9 the second C3 cuts
  // off the first and still becomes 0x82.
  const Case cases[] = {
      {"ASCII and controls", "ab\r\x1b[A\x7f", "ab\r\x1b[A\x7f"},
      {"e acute", "\xc3\xa9t\xc3\xa9", "\x82t\x82"},
      {"box drawing", "\xe2\x95\x90", "\xcd"},
      {"full block and mask", "\xe2\x96\x88\xe2\x96\xa0", "\xdb\xfe"},
      {"no-break space is 255", "\xc2\xa0", "\xff"},
      {"Greek mu", "\xce\xbc", "\xe6"},
      {"a character the PC lacks", "\xe2\x82\xac", std::string(1, kSub)},
      {"an emoji", "\xf0\x9f\x98\x80", std::string(1, kSub)},
      {"a stray continuation byte",
       "a\x80"
       "b",
       std::string("a") + kSub + "b"},
      {"a Latin-1 byte cut by Enter", "\xe9\r", std::string(1, kSub) + "\r"},
      {"cut short by another lead", "\xc3\xc3\xa9", std::string(1, kSub) + "\x82"},
      {"overlong slash", "\xc0\xaf", std::string(2, kSub)},
      {"overlong three bytes", "\xe0\x80\xaf", std::string(1, kSub)},
      {"surrogate", "\xed\xa0\x80", std::string(1, kSub)},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80", std::string(1, kSub)},
      {"never a lead", "\xff\xfe", std::string(2, kSub)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Decode(c.bytes), c.out) << c.name;
    // One byte per read gives the same.
    Utf8Decoder decoder;
    std::string out;
    for (char b : c.bytes) decoder.Feed(std::string(1, b), out);
    EXPECT_EQ(out, c.out) << c.name << " byte by byte";
  }
}

}  // namespace
}  // namespace wallnote
