/*
 * Checks the telnet decoder byte for byte: the data left once commands are taken out, the answers
 * queued for the client, and the terminal type kept. Tables of cases are cut in two at each
 * position and fed to a fresh decoder per cut, so that state carried from one read to the next is
 * tried at every boundary and none leaks between cases. Byte strings that hold a NUL need the s
 * suffix, as a plain literal would end there.
 */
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
  // The bound is inclusive, so the first and last rounds pair the whole input with an empty read:
  // three bytes give four splits.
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
  // Some literals are broken after a hex escape because the next letter is itself a hex digit:
  // written together, \xff and b would be read as one escape.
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
  // Empty answers are part of the check: DO ECHO agrees with the door and WONT 34 is itself an
  // answer, so neither may draw a reply.
  for (const Case& c : cases) ExpectAnySplit(c.bytes, {c.data, ""}, c.name);
}

TEST(TelnetDecoderTest, AnswersEachRequestOnceAndNeverAnAnswer) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string answers;
  };
  // A repeat is recognised by verb and option together. In the ECHO case WILL 1 is request 0 * 256
  // + 1 = 1 and DONT 1 is 3 * 256 + 1 = 769, so both are answered, and the second WILL finds its
  // bit set. In the Linux opening DO SGA gets nothing, the six WILLs get DONT and DO 5 gets WONT.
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
      {"WILL BINARY accepted", "\xff\xfb\x00"s, "\xff\xfd\x00"s},
      {"DO BINARY accepted", "\xff\xfd\x00"s, "\xff\xfb\x00"s},
      {"BINARY both ways, each once", "\xff\xfb\x00\xff\xfd\x00\xff\xfb\x00\xff\xfd\x00"s,
       "\xff\xfd\x00\xff\xfb\x00"s},
      {"DONT BINARY after the door's WILL", "\xff\xfd\x00\xff\xfe\x00"s,
       "\xff\xfb\x00\xff\xfc\x00"s},
      {"DONT BINARY alone agrees", "\xff\xfe\x00"s, ""},
      {"WONT BINARY agrees", "\xff\xfc\x00"s, ""},
      {"DO linemode refused", "\xff\xfd\x22", "\xff\xfc\x22"},
      {"the same offer twice", "\xff\xfb\x1f\xff\xfb\x1f", "\xff\xfe\x1f"},
      {"ECHO asked back and forth", "\xff\xfb\x01\xff\xfe\x01\xff\xfb\x01",
       "\xff\xfe\x01\xff\xfc\x01"},
      {"a Linux telnet client's opening",
       "\xff\xfd\x03\xff\xfb\x18\xff\xfb\x1f\xff\xfb\x20\xff\xfb\x21\xff\xfb\x22\xff\xfb\x27"
       "\xff\xfd\x05",
       "\xff\xfe\x18\xff\xfe\x1f\xff\xfe\x20\xff\xfe\x21\xff\xfe\x22\xff\xfe\x27\xff\xfc\x05"},
  };
  // The expected data is empty, so no byte of a command may come through as a typed key.
  for (const Case& c : cases) ExpectAnySplit(c.bytes, {"", c.answers}, c.name);
}

TEST(TelnetDecoderTest, TheOfferIsWillEchoAndWillSga) {
  // No byte of either offer is 0, so the plain literals here and the views Offer builds from its
  // own keep their full length.
  EXPECT_EQ(TelnetDecoder::Offer(), "\xff\xfb\x01\xff\xfb\x03");
  EXPECT_EQ(TelnetDecoder::Offer(true), "\xff\xfb\x01\xff\xfb\x03\xff\xfd\x18")
      << "and DO TERMINAL-TYPE when the terminal type is asked for";
}

// Asked for, the terminal type is requested once the client agrees, and the
// name it sends is kept; however the bytes are split, the same comes out.
TEST(TelnetDecoderTest, AsksForTheTerminalTypeAndKeepsTheName) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string data;
    std::string answers;
    bool awaited;
    std::string type;
  };
  const std::string send = "\xff\xfa\x18\x01\xff\xf0";
  // The name is taken even where no WILL came before it, as in the endless case, which therefore
  // draws no answers. There the 64 bytes kept include the option and the IS byte, leaving 62 of
  // the 200. In the window size case the 24 comes last; only the first byte says which option is
  // meant.
  const Case cases[] = {
      {"nothing yet", "ab", "ab", "", true, ""},
      {"WILL then the name",
       "\xff\xfb\x18"
       "a\xff\xfa\x18\x00SyncTERM\xff\xf0"
       "b"s,
       "ab", send, false, "SyncTERM"},
      {"WILL twice asks once", "\xff\xfb\x18\xff\xfb\x18"s, "", send, true, ""},
      {"WONT: no name to wait for", "\xff\xfc\x18"s, "", "", false, ""},
      {"a 255 in the name", "\xff\xfb\x18\xff\xfa\x18\x00x\xff\xffy\xff\xf0"s, "", send, false,
       "x\xffy"},
      {"another subnegotiation is no name", "\xff\xfa\x1f\x00\x50\x00\x18\xff\xf0"s, "", "", true,
       ""},
      {"a SEND from the client is no name", "\xff\xfa\x18\x01\xff\xf0"s, "", "", true, ""},
      {"an endless name keeps its start", "\xff\xfa\x18\x00"s + std::string(200, 'n') + "\xff\xf0",
       "", "", false, std::string(62, 'n')},
  };
  for (const Case& c : cases) {
    for (std::size_t cut = 0; cut <= c.bytes.size(); ++cut) {
      // Made anew for each cut: once a name has arrived the decoder stops waiting, and a second
      // pass would neither ask nor keep anything.
      TelnetDecoder decoder(true);
      std::string data, answers;
      decoder.Feed(c.bytes.substr(0, cut), data, answers);
      decoder.Feed(c.bytes.substr(cut), data, answers);
      EXPECT_EQ(data, c.data) << c.name << " cut at " << cut;
      EXPECT_EQ(answers, c.answers) << c.name << " cut at " << cut;
      EXPECT_EQ(decoder.terminalTypeAwaited(), c.awaited) << c.name << " cut at " << cut;
      EXPECT_EQ(decoder.terminalType(), c.type) << c.name << " cut at " << cut;
    }
  }
  // Not asked for, a name is neither requested nor kept.
  TelnetDecoder notAsking;
  std::string data, answers;
  notAsking.Feed("\xff\xfb\x18\xff\xfa\x18\x00xterm\xff\xf0"s, data, answers);
  // With no name awaited, WILL 24 falls through to the general reply and is refused with DONT 24,
  // like an unknown option.
  EXPECT_EQ(answers, "\xff\xfe\x18");
  EXPECT_FALSE(notAsking.terminalTypeAwaited());
  EXPECT_EQ(notAsking.terminalType(), "");
}

}  // namespace
}  // namespace wallnote
