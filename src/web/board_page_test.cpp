/*
 * Builds pages with FormatBoardPage from one message or none and searches them for exact pieces of
 * markup, then checks that PageGeneration reads the generation back and that PageText gives the
 * bare text.
 */
#include "web/board_page.h"

#include <gtest/gtest.h>

#include "platform/clock.h"

namespace wallnote {
namespace {

// The message date is fixed so that its UTC time can be checked exactly.
std::string PageOf(const std::string& file, const std::string& author = "ANN") {
  return FormatBoardPage({PageMessage{'5', file, author, UnixTimeOfUtc({2026, 12, 22, 9, 53, 2})}},
                         0, 0);
}

TEST(BoardPageTest, TheGeneratorLineCarriesTheGenerationAndReadsBack) {
  const std::string page = FormatBoardPage({}, 0, 4217);
  const std::string line = "<meta name=\"generator\" content=\"Wallnote 1.0r generation 4217\">\n";
  ASSERT_NE(page.find(line), std::string::npos);
  EXPECT_LT(page.find(line) + line.size(), 1024u) << "within the first KiB";
  EXPECT_EQ(PageGeneration(page.substr(0, 1024)), 4217);
  EXPECT_EQ(PageGeneration(FormatBoardPage({}, 0, 0)), 0);
  // Each text fails at a different point: no generator line, no generation word, no digits, no
  // closing quote after the digits, and a letter between digits and quote.
  for (const char* other : {"", "<meta name=\"generator\" content=\"Wallnote 1.0r\">",
                            "<meta name=\"generator\" content=\"Wallnote 1.0r generation \">",
                            "<meta name=\"generator\" content=\"Wallnote 1.0r generation 12",
                            "<meta name=\"generator\" content=\"Wallnote 1.0r generation 1x\">"}) {
    EXPECT_FALSE(PageGeneration(other)) << other;
  }
}

TEST(BoardPageTest, EveryByteOfCallerTextIsEscapedAndNothingCanRun) {
  // |17 changes only the background, so the second span keeps foreground 12. The three control
  // bytes must come out as visible glyphs.
  const std::string page = PageOf("|12<script>alert(\"&\")</script>|17 'x' \x01\x1b\x7f", "<B&B>");
  EXPECT_NE(page.find("<span class=\"f12 b0\">&lt;script&gt;alert(&quot;&amp;&quot;)&lt;/script&gt;"
                      "</span><span class=\"f12 b1\"> &#39;x&#39; \u263A\u2190\u2302</span>"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("Message 5 by &lt;B&amp;B&gt;"), std::string::npos);
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_NE(page.find("<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
                      "style-src 'unsafe-inline'; base-uri 'none'; form-action 'none'\">"),
            std::string::npos);
  for (const char* outside : {"http:", "https:", "src=", "href=", "@import", "url("}) {
    EXPECT_EQ(page.find(outside), std::string::npos) << outside;
  }
}

TEST(BoardPageTest, CodePage437ShowsAsItsCharactersInTheColoursOfTheCodes) {
  // |15 ends a line with no text after it, yet colours the next line. |23 is expected to set
  // foreground 0 along with background 7.
  const std::string page = PageOf("\r\n|13\xCD\xCD|15\r\n\x82t\xE9|23x");
  // The first line end after <pre> is the parser's, so the empty first line
  // of a message survives it.
  EXPECT_NE(page.find("<pre>\n\n<span class=\"f13 b0\">\u2550\u2550</span>\n"
                      "<span class=\"f15 b0\">\u00E9t\u0398</span><span class=\"f0 b7\">x</span>"
                      "</pre>"),
            std::string::npos)
      << page;
  // Only the UTC attribute is compared, since the visible date depends on the machine's time zone.
  EXPECT_NE(page.find("<time datetime=\"2026-12-22T09:53:02Z\">"), std::string::npos);
}

TEST(BoardPageTest, PageTextIsTheShownTextOfEveryLine) {
  // |11 is taken out as a colour code, while |99 and the unfinished |1 stay as text. The last line
  // end adds no empty line.
  EXPECT_EQ(PageText("\r\n|11A|99\r\n\xC9\x01|1\r\n"), "\nA|99\n\u2554\u263A|1");
}

}  // namespace
}  // namespace wallnote
