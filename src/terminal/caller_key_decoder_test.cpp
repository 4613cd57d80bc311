/*
 * Runs scripts of caller input through CallerKeyDecoder and compares the keys that come out. A
 * script is a list of steps: a plain string is one read, and the pause, drop and take steps stand
 * between reads. Most tests are tables of name, script and expected keys handed to ExpectKeys. Two
 * tests drive a decoder directly, because they check its state between calls.
 */
#include "terminal/caller_key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/key_script.h"

namespace wallnote {
namespace {

const std::string& kPause = kPauseStep;
const std::string& kDrop = kDropStep;
const std::string& kTake = kTakeStep;
const std::string& kNone = kKeyWithoutCharacter;

std::vector<std::string> Decode(const std::vector<std::string>& script) {
  return DecodeScript<CallerKeyDecoder>(script);
}

// Feeds the script one byte per read, as a slow serial line delivers it.
std::vector<std::string> DecodeByteByByte(const std::string& bytes) {
  std::vector<std::string> script;
  // The count-and-character form makes a one-byte string, so "\x1b[A" becomes three steps: ESC, [
  // and A.
  for (char c : bytes) script.emplace_back(1, c);
  return Decode(script);
}

// The explicit template argument selects the shared template, so this overload does not call
// itself.
void ExpectKeys(const std::vector<KeyCase>& cases) { ExpectKeys<CallerKeyDecoder>(cases); }

TEST(CallerKeyDecoderTest, PassesOrdinaryBytesAsOneByteKeys) {
  // NUL needs the explicit length of 1: built from the bare literal, the string would end at the
  // NUL and be empty.
  ExpectKeys({
      {"letters", {"aZ1 "}, {"a", "Z", "1", " "}},
      {"BS and DEL as they are", {"\b\x7f"}, {"\b", "\x7f"}},
      {"upper half", {"\x82\xff"}, {"\x82", "\xff"}},
      {"NUL alone", {std::string("\0", 1)}, {std::string("\0", 1)}},
  });
}

// A CR gives its key at once and takes in just one following LF or NUL. So CR NUL LF is two
// Enters: the NUL has used up the CR's companion, and the LF counts by itself. Neither a pause nor
// a drop makes the decoder forget the CR, which is why the LF after a dropped CR gives no key.
TEST(CallerKeyDecoderTest, EnterIsOneKeyWhateverFollowsTheCr) {
  ExpectKeys({
      {"CR", {"\r"}, {"\r"}},
      {"CR LF", {"\r\n"}, {"\r"}},
      {"CR NUL", {std::string("\r\0", 2)}, {"\r"}},
      {"split across reads", {"\r", "\n", "a"}, {"\r", "a"}},
      {"LF alone is Enter", {"\n"}, {"\r"}},
      {"LF alone between letters", {"a\nb"}, {"a", "\r", "b"}},
      {"LF LF is two Enters", {"\n\n"}, {"\r", "\r"}},
      {"LF then CR is two Enters", {"\n\r\n"}, {"\r", "\r"}},
      {"LF long after a CR is still part of it", {"\r", kPause, "\n"}, {"\r"}},
      {"LF after a CR NUL", {std::string("\r\0\n", 3)}, {"\r", "\r"}},
      {"LF ending a sequence", {"\x1b[1\n"}, {kNone, "\r"}},
      {"LF after a lone ESC", {"\x1b\n"}, {"\x1b", "\r"}},
      {"two Enters", {"\r\r\n"}, {"\r", "\r"}},
      {"LF after a CR that was dropped", {"a\r", kDrop, "\nb"}, {"b"}},
  });
}

// The Linux console form has a second bracket that must not count as the final byte; if it did,
// the A of "\x1b[[A" would come out as a typed letter.
TEST(CallerKeyDecoderTest, AnEscapeSequenceIsOneKeyWithoutACharacter) {
  ExpectKeys({
      {"arrows", {"\x1b[A\x1b[D"}, {kNone, kNone}},
      {"SS3 function key", {"\x1bOP"}, {kNone}},
      {"VT function key", {"\x1b[11~"}, {kNone}},
      {"delete", {"\x1b[3~"}, {kNone}},
      {"modifier", {"\x1b[1;5C"}, {kNone}},
      {"intermediate byte", {"\x1b[1 q"}, {kNone}},
      {"Linux console F1", {"\x1b[[A"}, {kNone}},
      {"then a letter", {"\x1b[Ax"}, {kNone, "x"}},
      {"editor keys in a row",
       {"ab\x1b[D\x1b[A\x1bOP\x1b[1~\x1b[3~cd"},
       {"a", "b", kNone, kNone, kNone, kNone, kNone, "c", "d"}},
  });
}

// No pause step stands between these reads, so a read boundary by itself must never end a
// sequence.
TEST(CallerKeyDecoderTest, SequencesSplitAcrossReadsStayWhole) {
  struct ByteCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> keys;
  };
  const ByteCase cases[] = {
      {"up", "\x1b[A", {kNone}},
      {"function key", "\x1b[11~", {kNone}},
      {"SS3", "\x1bOP", {kNone}},
      {"Linux F5", "\x1b[[E", {kNone}},
      {"between letters", "a\x1b[1;2Bz", {"a", kNone, "z"}},
  };
  for (const ByteCase& c : cases) EXPECT_EQ(DecodeByteByByte(c.bytes), c.keys) << c.name;
}

// What a pause yields depends on how far the sequence got: a lone ESC becomes the ESC key, while
// anything past the bracket becomes a key without a character. Bytes arriving later start afresh,
// so a late "[A" is two ordinary keys.
TEST(CallerKeyDecoderTest, APauseEndsWhatIsUnderWay) {
  ExpectKeys({
      {"lone ESC", {"\x1b", kPause}, {"\x1b"}},
      {"ESC before the pause is held", {"\x1b"}, {}},
      {"ESC then a late bracket", {"\x1b", kPause, "[A"}, {"\x1b", "[", "A"}},
      {"sequence cut short", {"\x1b[1", kPause, "~"}, {kNone, "~"}},
      {"pause with nothing under way", {kPause, "a"}, {"a"}},
  });
}

// The sequence under way gives its key first, then the byte that did not fit is decoded as if
// nothing came before it. In "\x1b\x1b[A" the second ESC therefore ends the first and starts an
// arrow of its own.
TEST(CallerKeyDecoderTest, AnImpossibleByteEndsTheSequenceAndIsAKey) {
  ExpectKeys({
      {"ESC then a letter", {"\x1bx"}, {"\x1b", "x"}},
      {"two ESCs", {"\x1b\x1b[A"}, {"\x1b", kNone}},
      {"CR inside", {"\x1b[1\r"}, {kNone, "\r"}},
      {"ESC inside", {"\x1b[1\x1b[B"}, {kNone, kNone}},
      {"upper-half byte", {"\x1b[\x82"}, {kNone, "\x82"}},
      {"parameter after intermediate", {"\x1b[ 1"}, {kNone, "1"}},
      {"Linux F key cut by a digit", {"\x1b[[1"}, {kNone, "1"}},
      {"DEL", {"\x1b[\x7f"}, {kNone, "\x7f"}},
  });
}

// A drop in mid-sequence does not reset the decoder: the rest of that sequence is still recognised
// and swallowed, otherwise the A of a split Up key would reach the next prompt as a letter. A byte
// that cannot continue the sequence is new input and is kept.
TEST(CallerKeyDecoderTest, DroppedTypeAheadTakesTheWholeSequenceUnderWay) {
  ExpectKeys({
      {"decoded keys go", {"abc", kDrop, "d"}, {"d"}},
      {"Up straddling the drop", {"\x1b[", kDrop, "A"}, {}},
      {"a key after the straddling sequence", {"\x1b[", kDrop, "A", "e"}, {"e"}},
      {"sequence tail over several reads", {"\x1b", kDrop, "[", "1", "1", "~x"}, {"x"}},
      {"lone ESC dropped, later letter kept", {"\x1b", kDrop, "x"}, {"x"}},
      {"cut off after the drop keeps its byte", {"\x1b[", kDrop, "\r"}, {"\r"}},
      {"timed out after the drop", {"\x1b[1", kDrop, kPause, "q"}, {"q"}},
  });
  // Keys decoded and partly taken: the rest go.
  CallerKeyDecoder decoder;
  // Leaves x, y and z decoded and an arrow sequence half received.
  decoder.Feed("xyz\x1b[");
  EXPECT_EQ(decoder.Next(), "x");
  decoder.DropKeys();
  // B completes the dropped sequence without giving a key, so q is the next one out.
  decoder.Feed("Bq");
  EXPECT_EQ(decoder.Next(), "q");
  EXPECT_FALSE(decoder.Next());
}

// The byte that ends a sequence came after it: once the sequence's key is
// taken, the drop before the next prompt keeps that byte and nothing else.
TEST(CallerKeyDecoderTest, TheByteThatEndsATakenSequenceSurvivesTheDrop) {
  // In "\x1bRST" the R ends the ESC. Taking ESC and then dropping keeps R, while S and T go. If
  // ESC is still untaken, R goes with it; if R has been taken too, nothing is left to keep and S
  // goes.
  ExpectKeys({
      {"ESC then a letter", {"\x1bR", kTake, kDrop}, {"\x1b", "R"}},
      {"only that byte stays", {"\x1bRST", kTake, kDrop}, {"\x1b", "R"}},
      {"what arrives at the drop goes", {"\x1bR", kTake, "ST", kDrop, "U"}, {"\x1b", "R", "U"}},
      {"a cut-off sequence", {"\x1b[ 1", kTake, kDrop}, {kNone, "1"}},
      {"Enter after ESC", {"\x1b\r\n", kTake, kDrop}, {"\x1b", "\r"}},
      {"a second ESC alone", {"\x1b\x1b", kTake, kDrop, kPause}, {"\x1b", "\x1b"}},
      {"a second ESC's sequence", {"\x1b\x1b", kTake, kDrop, "[A"}, {"\x1b", kNone}},
      {"a second ESC's sequence already whole", {"\x1b\x1b[Ab", kTake, kDrop}, {"\x1b", kNone}},
      {"a sequence after the kept key goes",
       {"\x1bR\x1b[", kTake, kDrop, "Az"},
       {"\x1b", "R", "z"}},
      {"both untaken are type-ahead", {"\x1bR", kDrop, "z"}, {"z"}},
      {"a key ended by a pause keeps nothing", {"\x1b", kPause, kTake, "R", kDrop}, {"\x1b"}},
      {"a complete sequence keeps nothing", {"\x1b[AR", kTake, kDrop}, {kNone}},
      {"only the next drop", {"\x1bRS", kTake, kTake, kDrop}, {"\x1b", "R"}},
  });
}

TEST(CallerKeyDecoderTest, PendingOnlyWhileASequenceIsUnderWay) {
  CallerKeyDecoder decoder;
  EXPECT_FALSE(decoder.Pending());
  decoder.Feed("\x1b");
  EXPECT_TRUE(decoder.Pending());
  decoder.Feed("[1;");
  EXPECT_TRUE(decoder.Pending());
  // An unfinished sequence must not show up as a key yet, or a prompt would try to take it too
  // early.
  EXPECT_FALSE(decoder.HasKey());
  decoder.Feed("5A");
  EXPECT_FALSE(decoder.Pending());
  EXPECT_TRUE(decoder.HasKey());
}

}  // namespace
}  // namespace wallnote
