/*
 * Checks how colour codes in a message line turn into bytes for the caller, plain text and colours
 * on the local screen. Rendered uses new devices for each line, so nothing carries over between
 * cases, and its output for a whole line is the reference for the test that cuts lines into
 * pieces.
 */
#include "terminal/pipe_colours.h"

#include <gtest/gtest.h>

#include "testing/door_fixture.h"

namespace wallnote {
namespace {

std::string Rendered(std::string_view line, double graphicsMode = 1) {
  TestDevices d;
  d.terminal.SetGraphicsMode(graphicsMode);
  RenderLine(d.terminal, line);
  d.terminal.Flush();
  return d.link.sent();
}

TEST(RenderLineTest, TurnsCodesIntoColours) {
  struct Case {
    const char* line;
    std::string expected;
  };
  // In "|-1a" the value -1 fails the foreground test but passes v <= 23, so the background becomes
  // -17, which SetColor shows as 0. In "|1|17" the first code ends on the second "|", which at
  // once starts a background code: 17 - 16 = 1.
  const Case cases[] = {
      {"|12Hello", Ansi(12, 0) + "Hello\r\n"},
      {"|14A|17B|12C", Ansi(14, 0) + "A" + Ansi(14, 1) + "B" + Ansi(12, 1) + "C\r\n"},
      {"|17X", Ansi(0, 1) + "X\r\n"},
      {"|23x", Ansi(0, 7) + "x\r\n"},
      {"|24|99", "|24|99\r\n"},
      {"|-1a|-9b", Ansi(0, 0) + "a" + Ansi(0, 0) + "b\r\n"},
      {"a|bcd", "a" + Ansi(0, 0) + "d\r\n"},
      {"||12", Ansi(0, 0) + "2\r\n"},
      {"| 7x|7xy", Ansi(7, 0) + "x" + Ansi(7, 0) + "y\r\n"},
      {"|.5a|1.b", Ansi(0, 0) + "a" + Ansi(1, 0) + "b\r\n"},
      {"abc|", "abc|\r\n"},
      {"abc|1", "abc|1\r\n"},
      {"", "\r\n"},
      {"|157", Ansi(15, 0) + "7\r\n"},
      {"|1|17", Ansi(1, 0) + Ansi(1, 1) + "\r\n"},
      {"|1|99", Ansi(1, 0) + "|99\r\n"},
      {"|1|", Ansi(1, 0) + Ansi(1, 0) + "\r\n"},
      {"|08x|15", Ansi(8, 0) + "x" + Ansi(15, 0) + "\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Rendered(c.line), c.expected) << c.line;
}

TEST(RenderLineTest, PlainCallersGetTheTextWithoutCodes) {
  EXPECT_EQ(Rendered("|11Hi |12there|99", 0), "Hi there|99\r\n");
}

TEST(PlainTextTest, TakesEveryCodeOutAndKeepsWhatIsShown) {
  // The "|bcd" at the end loses "bc" as a code that reads as 0, so only "d" is left.
  EXPECT_EQ(PlainText("|11Hi |12there|99|1|17a|bcd"), "Hi there|99ad");
  EXPECT_EQ(PlainText("abc|1"), "abc|1");
}

TEST(RenderLineTest, LocalScreenShowsTheColours) {
  TestDevices d;
  RenderLine(d.terminal, "|14A|17B");
  EXPECT_EQ(d.console.Row(0), "AB");
  EXPECT_EQ(d.console.Foreground(0, 0), 14);
  EXPECT_EQ(d.console.Background(0, 1), 1);
}

TEST(LineRendererTest, PiecesCutAnywhereSendWhatTheWholeLineSends) {
  const char* lines[] = {
      "|12Hello|17there", "|1|17x|1|99|", "a|bcd||12|.5a|1.b", "abc|1", "|08x|15|23|24|99",
      "no codes at all",  "|1|"};
  for (const char* line : lines) {
    const std::string_view whole = line;
    const std::string expected = Rendered(whole);
    // Every way of cutting the line in two or three pieces.
    for (std::size_t a = 0; a <= whole.size(); ++a) {
      // Starting b at a lets the middle piece be empty too.
      for (std::size_t b = a; b <= whole.size(); ++b) {
        TestDevices d;
        d.terminal.SetGraphicsMode(1);
        LineRenderer renderer(d.terminal);
        renderer.Render(whole.substr(0, a), false);
        renderer.Render(whole.substr(a, b - a), false);
        // This piece may be empty, yet it must release what the walker holds: "abc|1" sent whole
        // before it keeps "|1" back until lineEnds is true.
        renderer.Render(whole.substr(b), true);
        // The next line starts from the default colours again.
        renderer.Render("|17y", true);
        d.terminal.Flush();
        EXPECT_EQ(d.link.sent(), expected + Ansi(0, 1) + "y\r\n")
            << line << " cut at " << a << " and " << b;
      }
    }
  }
}

}  // namespace
}  // namespace wallnote
