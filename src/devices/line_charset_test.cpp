/*
 * Checks both directions of the conversion against fixed byte strings, with UTF-8 on and off.
 */
#include "devices/line_charset.h"

#include <gtest/gtest.h>

#include <string>

namespace wallnote {
namespace {

using namespace std::string_literals;

TEST(LineCharsetTest, EncodesTheDoorsBytesInTheCallersCharacters) {
  struct Case {
    const char* name;
    bool utf8;
    std::string text;
    std::string out;
  };
  // In UTF-8, CD becomes E2 95 90, FF becomes C2 A0 and 82 becomes C3 A9, while ESC [2J is ASCII
  // and stays.
  const std::string mixed = "a\xcd\xff\x82\x1b[2J";
  const Case cases[] = {
      {"code page 437 as it is", false, mixed, mixed},
      {"UTF-8", true, mixed, "a\xe2\x95\x90\xc2\xa0\xc3\xa9\x1b[2J"},
      {"UTF-8, every ASCII byte as it is", true, "\x01\x07\r\n~\x7f\0"s, "\x01\x07\r\n~\x7f\0"s},
  };
  for (const Case& c : cases) {
    // Starting with text in out shows that Encode appends and does not overwrite.
    std::string out = "kept";
    LineCharset(c.utf8).Encode(c.text, out);
    EXPECT_EQ(out, "kept" + c.out) << c.name;
  }
}

TEST(LineCharsetTest, DecodesTheCallersCharactersSplitAnywhere) {
  LineCharset utf8(true);
  std::string data;
  // C3 A9 gives 82 and E2 95 90 gives CD, each completed by a later call; E2 82 AC, the euro sign,
  // has no code page 437 byte and gives 1A.
  utf8.Decode("\xc3", data);
  utf8.Decode("\xa9\xe2\x95", data);
  utf8.Decode("\x90\xe2\x82\xac!", data);
  EXPECT_EQ(data, "\x82\xcd\x1a!");

  LineCharset cp437;
  data.clear();
  cp437.Decode("\xc3\xa9\xff", data);
  EXPECT_EQ(data, "\xc3\xa9\xff");
}

}  // namespace
}  // namespace wallnote
