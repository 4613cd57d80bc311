#include "devices/telnet_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wallnote {
namespace {

using namespace std::string_literals;

struct Decoded {
  std::string data;
  std::string answers;
};

// Feeds the reads in order to one decoder.
Decoded Feed(const std::vector<std::string>& reads) {
  TelnetDecoder decoder;
  Decoded out;
  for (const std::string& bytes : reads) decoder.Feed(bytes, out.data, out.answers);
  return out;
}

// Every split of bytes into two reads, and one byte per read, decodes alike.
void ExpectAnySplit(const std::string& bytes, const Decoded& expected, const char* name) {
  for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
    const Decoded got = Feed({bytes.substr(0, cut), bytes.substr(cut)});
    EXPECT_EQ(got.data, expected.data) << name << " cut at " << cut;
    EXPECT_EQ(got.answers, expected.answers) << name << " cut at " << cut;
  }
  std::vector<std::string> single;
  for (char c : bytes) single.emplace_back(1, c);
  EXPECT_EQ(Feed(single).data, expected.data) << name << " byte by byte";
}

TEST(TelnetDecoderTest, TakesEveryCommandOutOfWhatTheCallerTypes) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string data;
  };
  const Case cases[] = {
      {"plain bytes", "abc\r\n", "abc\r\n"},
      {"IAC IAC is 255",
       "a\xff\xff"
       "b",
       "a\xff"
       "b"},
      {"two-byte commands",
       "a\xff\xf1"
       "b\xff\xf9"
       "c\xff\xf4",
       "abc"},
      {"option answers",
       "a\xff\xfd\x01"
       "b\xff\xfc\x22"
       "c",
       "abc"},
      {"terminal type subnegotiation",
       "abc\xff\xfa\x18\x00xterm\xff\xf0"
       "def"s,
       "abcdef"},
      {"window size with a 255 inside",
       "a\xff\xfa\x1f\x00\xff\xff\x00\x19\xff\xf0"
       "b"s,
       "ab"},
      {"a lone SE outside is data", "\xf0", "\xf0"},
      {"upper-half bytes pass", "\x82\xfe", "\x82\xfe"},
      {"NUL after CR passes", "\r"s + '\0', "\r"s + '\0'},
  };
  for (const Case& c : cases) ExpectAnySplit(c.bytes, {c.data, ""}, c.name);
}

TEST(TelnetDecoderTest, AnswersEachRequestOnceAndNeverAnAnswer) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string answers;
  };
  const Case cases[] = {
      {"WILL ECHO", "\xff\xfb\x01", "\xff\xfe\x01"},
      {"WILL SGA", "\xff\xfb\x03", "\xff\xfd\x03"},
      {"DO ECHO agrees", "\xff\xfd\x01", ""},
      {"DO SGA agrees", "\xff\xfd\x03", ""},
      {"every WONT", "\xff\xfc\x01\xff\xfc\x03\xff\xfc\x1f", ""},
      {"DONT ECHO", "\xff\xfe\x01", "\xff\xfc\x01"},
      {"DONT SGA", "\xff\xfe\x03", "\xff\xfc\x03"},
      {"other DONT agrees", "\xff\xfe\x18", ""},
      {"WILL NAWS refused", "\xff\xfb\x1f", "\xff\xfe\x1f"},
      {"WILL terminal type refused", "\xff\xfb\x18", "\xff\xfe\x18"},
      {"DO binary refused", "\xff\xfd\x00"s, "\xff\xfc\x00"s},
      {"DO linemode refused", "\xff\xfd\x22", "\xff\xfc\x22"},
      {"the same offer twice", "\xff\xfb\x1f\xff\xfb\x1f", "\xff\xfe\x1f"},
      {"ECHO asked back and forth", "\xff\xfb\x01\xff\xfe\x01\xff\xfb\x01",
       "\xff\xfe\x01\xff\xfc\x01"},
      {"a Linux telnet client's opening",
       "\xff\xfd\x03\xff\xfb\x18\xff\xfb\x1f\xff\xfb\x20\xff\xfb\x21\xff\xfb\x22\xff\xfb\x27"
       "\xff\xfd\x05",
       "\xff\xfe\x18\xff\xfe\x1f\xff\xfe\x20\xff\xfe\x21\xff\xfe\x22\xff\xfe\x27\xff\xfc\x05"},
  };
  for (const Case& c : cases) ExpectAnySplit(c.bytes, {"", c.answers}, c.name);
}

TEST(TelnetDecoderTest, TheOfferIsWillEchoAndWillSga) {
  EXPECT_EQ(TelnetDecoder::Offer(), "\xff\xfb\x01\xff\xfb\x03");
}

}  // namespace
}  // namespace wallnote
