/*
 * Feeds the decoder scripts of byte pieces and pauses and compares the keys that come out with the
 * expected ones. A table entry holds a name, the pieces in order and the keys; where the pieces
 * are cut matters, because an unfinished sequence is held from one to the next. Many scripts end
 * with an ordinary letter, which shows that the decoder has left the sequence before it and reads
 * plain keys again.
 */
#include "devices/local_key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/key_script.h"

namespace wallnote {
namespace {

// The braces list two characters, so the leading NUL is kept and the string is two bytes long.
std::string Scan(int code) { return std::string{'\0', static_cast<char>(code)}; }
std::string Byte(int b) { return std::string(1, static_cast<char>(b)); }

// A step in a script that stands for a pause in the input, not for bytes.
const std::string& kPause = kPauseStep;

// Fixes the decoder type for this file. The explicit template argument picks the template from the
// test helper, so this function does not call itself.
void ExpectKeys(const std::vector<KeyCase>& cases) { ExpectKeys<LocalKeyDecoder>(cases); }

TEST(LocalKeyDecoderTest, PassesOrdinaryBytesAsOneByteKeys) {
  // None of these bytes is ESC or above 0x7F, so each becomes a key at once and untranslated: LF
  // does not turn into CR.
  ExpectKeys({
      {"letters", {"aZ1 "}, {"a", "Z", "1", " "}},
      {"enter is CR", {"\r"}, {"\r"}},
      {"BS and DEL as they are", {"\b\x7f"}, {"\b", "\x7f"}},
      {"control bytes", {"\x01\x03\t\n"}, {"\x01", "\x03", "\t", "\n"}},
  });
}

TEST(LocalKeyDecoderTest, TurnsCursorAndEditingKeysIntoScanCodes) {
  using K = LocalKeyDecoder;
  // Modifiers are read but not reported: ESC [ 1 ; 5 A has first number 1 and ends in A, so it is
  // plain Up, and ESC [ 3 ; 2 ~ is plain Delete.
  ExpectKeys({
      {"xterm arrows",
       {"\x1b[A\x1b[B\x1b[C\x1b[D"},
       {Scan(K::kUp), Scan(K::kDown), Scan(K::kRight), Scan(K::kLeft)}},
      {"application arrows", {"\x1bOA\x1bOD"}, {Scan(K::kUp), Scan(K::kLeft)}},
      {"home and end letters",
       {"\x1b[H\x1b[F\x1bOH\x1bOF"},
       {Scan(K::kHome), Scan(K::kEnd), Scan(K::kHome), Scan(K::kEnd)}},
      {"home and end VT and rxvt",
       {"\x1b[1~\x1b[4~\x1b[7~\x1b[8~"},
       {Scan(K::kHome), Scan(K::kEnd), Scan(K::kHome), Scan(K::kEnd)}},
      {"insert delete page up page down",
       {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~"},
       {Scan(K::kInsert), Scan(K::kDelete), Scan(K::kPageUp), Scan(K::kPageDown)}},
      {"with modifiers",
       {"\x1b[1;5A\x1b[3;2~\x1b[1;2H"},
       {Scan(K::kUp), Scan(K::kDelete), Scan(K::kHome)}},
  });
  // Spelled out in bytes, 0x48 being 72 and 0x53 being 83, to pin the values themselves. The
  // length 2 is needed because the string starts with NUL.
  EXPECT_EQ(Scan(LocalKeyDecoder::kUp), std::string("\0\x48", 2));
  EXPECT_EQ(Scan(LocalKeyDecoder::kDelete), std::string("\0\x53", 2));
}

TEST(LocalKeyDecoderTest, TurnsFunctionKeysIntoScanCodes) {
  // f[0] is F1 and f[11] is F12. The codes are written as numbers, so a changed constant in the
  // decoder fails the test.
  std::vector<std::string> f;
  for (int code = 59; code <= 68; ++code) f.push_back(Scan(code));
  f.push_back(Scan(133));
  f.push_back(Scan(134));
  // VT numbers have gaps: 15 is F5 (59 + 4 = 63) but F6 is 17 (59 + 5 + 0 = 64). ESC [ 1 ; 2 R is
  // F3 only because its first number is 1.
  ExpectKeys({
      {"xterm F1-F4", {"\x1bOP\x1bOQ\x1bOR\x1bOS"}, {f[0], f[1], f[2], f[3]}},
      {"VT F1-F12",
       {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~"
        "\x1b[23~\x1b[24~"},
       f},
      {"Linux console F1-F5",
       {"\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E"},
       {f[0], f[1], f[2], f[3], f[4]}},
      {"modified F1-F3", {"\x1b[1;2P\x1bO5Q\x1b[1;2R"}, {f[0], f[1], f[2]}},
  });
}

TEST(LocalKeyDecoderTest, DropsSequencesOfNoKnownKey) {
  // The reports end in letters but do not start with the number 1: ?1;2 starts with no number and
  // 12;40 with 12, so the R is not F3. In the overlong case only 16 bytes are held, ESC [ and 14
  // digits; the other digits are still consumed up to the ~, so none turns into a key.
  ExpectKeys({
      {"paste brackets and shift-tab", {"a\x1b[200~b\x1b[201~\x1b[Zc"}, {"a", "b", "c"}},
      {"terminal reports", {"\x1b[?1;2cd\x1b[12;40Re"}, {"d", "e"}},
      {"unused numbers", {"\x1b[16~\x1b[99~\x1b[~f"}, {"f"}},
      {"linux console, not F1-F5", {"\x1b[[Zg"}, {"g"}},
      {"too long for any key", {"\x1b[11111111111111111111~h"}, {"h"}},
  });
}

TEST(LocalKeyDecoderTest, FindsSequencesSplitAcrossReads) {
  // ESC [ 1 5 ~ is F5, 59 + 4 = 63, however it is cut.
  ExpectKeys({
      {"byte by byte", {"\x1b", "[", "1", "5", "~"}, {Scan(63)}},
      {"ss3 in two", {"\x1bO", "P"}, {Scan(59)}},
      {"utf-8 in two", {"\xE2", "\x95\x90"}, {Byte(0xCD)}},
  });
}

TEST(LocalKeyDecoderTest, MakesALoneEscapeTheEscapeKeyOnlyAfterAPause) {
  // ESC may be a key or the start of a sequence, so it waits. A second ESC settles the first as a
  // key and is then held itself, until a pause or, in the sequence case, until [ follows.
  ExpectKeys({
      {"held without a pause", {"\x1b"}, {}},
      {"after a pause", {"\x1b", kPause}, {"\x1b"}},
      {"two in a row", {"\x1b\x1b", kPause}, {"\x1b", "\x1b"}},
      {"followed by a letter", {"\x1bx"}, {"\x1b", "x"}},
      {"followed by a sequence", {"\x1b\x1b[A"}, {"\x1b", Scan(72)}},
      {"pause with nothing held", {kPause, "a", kPause}, {"a"}},
  });
}

TEST(LocalKeyDecoderTest, DropsUnfinishedSequencesAtAPauseOrABreak) {
  // Once [ or O has followed, the ESC no longer counts as the Escape key, so a cut sequence yields
  // nothing. The CR that breaks one is still a key of its own.
  ExpectKeys({
      {"cut off by a pause", {"\x1b[1", kPause, "a"}, {"a"}},
      {"ss3 cut off", {"\x1bO", kPause, "b"}, {"b"}},
      {"broken by a control byte", {"\x1b[1\rc"}, {"\r", "c"}},
  });
}

TEST(LocalKeyDecoderTest, ReportsHeldBytes) {
  LocalKeyDecoder decoder;
  EXPECT_FALSE(decoder.Pending());
  decoder.Feed("\x1b[");
  EXPECT_TRUE(decoder.Pending());
  decoder.Feed("A");
  EXPECT_FALSE(decoder.Pending());
  // C3 starts a two-byte character, so it is held like an escape sequence; the pause then drops
  // it.
  decoder.Feed("\xC3");
  EXPECT_TRUE(decoder.Pending());
  decoder.Pause();
  EXPECT_FALSE(decoder.Pending());
}

TEST(LocalKeyDecoderTest, TurnsUtf8CharactersIntoCodePage437Bytes) {
  // The reverse of what LineCharset sends: C2 A0 comes back as FF and E2 95 90 as CD.
  ExpectKeys({
      {"accented letters", {"é\xC3\x87ü"}, {Byte(0x82), Byte(0x80), Byte(0x81)}},
      {"box drawing and symbols", {"═■░"}, {Byte(0xCD), Byte(0xFE), Byte(0xB0)}},
      {"greek mu", {"\xCE\xBC"}, {Byte(0xE6)}},
      {"no-break space", {"\xC2\xA0"}, {Byte(0xFF)}},
  });
}

TEST(LocalKeyDecoderTest, DropsCharactersThePcCannotShowAndBrokenUtf8) {
  // C0 AF and E0 80 AF are overlong spellings of '/', which must not arrive as that key. Letters
  // from a to f stand in a piece of their own after a hex escape, since the compiler would read
  // them as more hex digits.
  ExpectKeys({
      {"euro and emoji", {"€x😀y"}, {"x", "y"}},
      {"stray continuation byte", {"\x80\xBFz"}, {"z"}},
      {"overlong forms", {"\xC0\xAF\xE0\x80\xAF", "a"}, {"a"}},
      {"surrogate", {"\xED\xA0\x80", "b"}, {"b"}},
      {"beyond U+10FFFF", {"\xF4\x90\x80\x80", "c"}, {"c"}},
      {"cut short by a new byte", {"\xC3", "d"}, {"d"}},
      {"cut short by a pause", {"\xE2\x95", kPause, "e"}, {"e"}},
  });
}

}  // namespace
}  // namespace wallnote
