/*
 * Checks how the raw, telnet and RLogin codecs turn the door's bytes into the line's and back. Raw
 * and telnet share tables and are made through the LineCodec interface, while RloginCodec is used
 * directly because its tests also look at held(). Much of the input is cut into pieces, since a
 * command or record may be split between reads and the codec must carry the unfinished part to the
 * next Decode.
 */
#include "devices/line_codec.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "devices/rlogin_codec.h"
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
  // The s suffix keeps the final NUL, which a plain literal turned into a string would lose.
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
    // One codec takes both pieces, since it has to remember an unfinished command. In the split
    // case FF ends the first read and FB 1F completes a telnet WILL, answered with the DONT FF FE
    // 1F; only a and b reach data.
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
  // Two telnet WILL commands, for options 1 (echo) and 3 (suppress go-ahead).
  EXPECT_EQ(Make(true)->Opening(), "\xff\xfb\x01\xff\xfb\x03");
}

// Twelve bytes: the mark FF FF 73 73, then four 16-bit numbers, high byte first: 25 rows, 80
// columns, 640 and 480 pixels.
const std::string kWindowRecord = "\xff\xff\x73\x73\x00\x19\x00\x50\x02\x80\x01\xe0"s;

TEST(LineCodecTest, RloginDropsWindowRecordsWhereverTheyFallHoweverSplit) {
  struct Case {
    std::string bytes;
    std::string data;
  };
  // The hard cases are marks that begin late. In FF FF FF 73 73 the first FF is a key and the mark
  // starts at the second; in FF FF 73 FF FF 73 73 the first three bytes are keys. substr(4)
  // supplies the sizes without a second mark.
  const Case cases[] = {
      {"abc", "abc"},
      {kWindowRecord, ""},
      {"a" + kWindowRecord + "b", "ab"},
      {kWindowRecord + kWindowRecord + "\r", "\r"},
      // A record's sizes may hold FF FF 73 73 themselves.
      {"\xff\xff\x73\x73\xff\xff\x73\x73\xff\xff\x73\x73"s + "x", "x"},
      // 255 that starts no record is a key like any other.
      {"\xff"s + "a", "\xff"s + "a"},
      {"\xff\xff"s + "a", "\xff\xff"s + "a"},
      {"\xff\xff\x73"s + "a", "\xff\xff\x73"s + "a"},
      {"\xff\xff\xff\x73\x73"s + kWindowRecord.substr(4) + "z", "\xff"s + "z"},
      {"\xff\xff\x73\xff\xff\x73\x73"s + kWindowRecord.substr(4), "\xff\xff\x73"s},
      {"s\xffss"s, "s\xffss"s},
      // No telnet: its commands and CR NUL reach the key decoder as bytes.
      {"\xff\xfb\x01\r\0"s, "\xff\xfb\x01\r\0"s},
  };
  for (const Case& c : cases) {
    // Each input is cut into pieces of every size from one byte to its whole length, with a new
    // codec each time, so every place in a record falls on a boundary at least once.
    for (std::size_t piece = 1; piece <= c.bytes.size(); ++piece) {
      RloginCodec codec;
      std::string data, answers;
      for (std::size_t at = 0; at < c.bytes.size(); at += piece) {
        codec.Decode(std::string_view(c.bytes).substr(at, piece), data, answers);
      }
      EXPECT_EQ(data, c.data) << piece;
      EXPECT_EQ(answers, "") << piece;
      // Every input ends with a whole record or with bytes that cannot start one, so nothing may
      // stay held.
      EXPECT_EQ(codec.held(), "") << piece;
    }
  }
}

TEST(LineCodecTest, RloginHoldsAPossibleRecordStartUntilTheNextBytes) {
  RloginCodec codec;
  std::string data, answers;
  // FF FF 73 is three quarters of a mark, so it can be neither dropped nor passed on yet.
  codec.Decode("a\xff\xff\x73"s, data, answers);
  EXPECT_EQ(data, "a");
  EXPECT_EQ(codec.held(), "\xff\xff\x73"s);
  // A b cannot complete the mark, so the held bytes are released ahead of it, in the order they
  // came.
  codec.Decode("b", data, answers);
  EXPECT_EQ(data, "a\xff\xff\x73"s + "b");
}

TEST(LineCodecTest, RloginSendsTheDoorsBytesAsTheyAreAndOpensWithNothing) {
  // Holds an FF, which telnet would double and RLogin must leave single.
  const std::string mixed = "a\xcd\xff\x82\x1b[2J\0"s;
  std::string out;
  RloginCodec().Encode(mixed, out);
  EXPECT_EQ(out, mixed);
  EXPECT_EQ(RloginCodec().Opening(), "");
  // The handshake's terminal type is known from the start.
  const TerminalTypeAnswer type = RloginCodec("ansi-bbs").TerminalType();
  EXPECT_FALSE(type.awaited);
  EXPECT_EQ(type.type, "ansi-bbs");
  EXPECT_EQ(RloginCodec().TerminalType().type, "");
}

}  // namespace
}  // namespace wallnote
