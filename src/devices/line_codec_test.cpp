#include "devices/line_codec.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "devices/telnet_codec.h"

namespace wallnote {
namespace {

using namespace std::string_literals;

std::unique_ptr<LineCodec> Make(bool telnet) {
  if (telnet) return std::make_unique<TelnetCodec>();
  return std::make_unique<RawCodec>();
}

TEST(LineCodecTest, EncodesTheDoorsBytesForTheLine) {
  struct Case {
    const char* name;
    bool telnet;
    std::string text;
    std::string out;
  };
  const std::string mixed = "a\xcd\xff\x82\x1b[2J\0"s;
  const Case cases[] = {
      {"raw", false, mixed, mixed},
      {"telnet doubles 255", true, mixed, "a\xcd\xff\xff\x82\x1b[2J\0"s},
      {"telnet, 255 after 255", true, "\xff\xff", "\xff\xff\xff\xff"},
      {"telnet, every other byte as it is", true, "\x01\x07\r\n~\x7f\xfe", "\x01\x07\r\n~\x7f\xfe"},
  };
  for (const Case& c : cases) {
    std::string out = "kept";
    Make(c.telnet)->Encode(c.text, out);
    EXPECT_EQ(out, "kept" + c.out) << c.name;
  }
}

TEST(LineCodecTest, DecodesWhatTheLineSends) {
  struct Case {
    const char* name;
    bool telnet;
    std::string first;
    std::string second;
    std::string data;
    std::string answers;
  };
  const Case cases[] = {
      {"raw keeps telnet's bytes", false, "\xff\xfb\x01", "\xff\xff\r\0"s,
       "\xff\xfb\x01\xff\xff\r\0"s, ""},
      {"telnet, a command split across reads", true, "a\xff",
       "\xfb\x1f"
       "b",
       "ab", "\xff\xfe\x1f"},
      {"telnet, IAC IAC is 255", true, "\xff", "\xff!", "\xff!", ""},
  };
  for (const Case& c : cases) {
    const std::unique_ptr<LineCodec> codec = Make(c.telnet);
    std::string data, answers;
    codec->Decode(c.first, data, answers);
    codec->Decode(c.second, data, answers);
    EXPECT_EQ(data, c.data) << c.name;
    EXPECT_EQ(answers, c.answers) << c.name;
  }
}

TEST(LineCodecTest, OnlyTelnetOpensWithAnOffer) {
  EXPECT_EQ(Make(false)->Opening(), "");
  EXPECT_EQ(Make(true)->Opening(), "\xff\xfb\x01\xff\xfb\x03");
}

}  // namespace
}  // namespace wallnote
