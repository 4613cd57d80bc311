// The board's web page in a real headless browser: the sample board, made by
// real visits and written by --export-html, shows the board's text, its
// colours and a message holding a script as text that runs nothing. The test
// also takes the README's screenshot (WALLNOTE_SCREENSHOT names where it
// goes; tools/screenshot updates docs/board-page.png).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "board_visits.h"
#include "headless_browser.h"
#include "shell_process.h"
#include "testing/caller_texts.h"
#include "testing/fakes.h"
#include "web/board_page.h"

namespace wallnote {
namespace {

const char kScript[] = "<script>document.title='ran'</script>&\"quoted\"";

// The sample board as a first visit of its caller makes it, with three
// messages of his: one through the sample's Rainbow filter, one with a blue
// background, one holding a script.
void MakeSampleBoard() {
  for (const auto& entry : std::filesystem::directory_iterator(WALLNOTE_EXAMPLES "/board")) {
    std::filesystem::copy_file(entry.path(), entry.path().filename());
  }
  DoorProcess door(CallerLine::kStdioPty, {"caller.def"});
  EnterBoard(door, false);
  const std::vector<std::pair<char, std::vector<std::string>>> saves = {
      {'0',
       {"Welcome to the Lakeside wall!", "Leave a line for the next caller,",
        "and keep it friendly."}},
      {'1', {"|14Yellow on black, |17|15white on blue|16, and back."}},
      {'2', {kScript}},
  };
  for (const auto& [slot, lines] : saves) {
    TypeMessage(door, false, slot, lines);
    door.Send("\r");
    door.ReadUntil("View Filters? " + A(13));
    door.Send(slot == '0' ? "a" : ".");
    door.ReadUntil("Saved!\r\n");
    door.ReadUntil(MainPrompt(false));
  }
  ASSERT_EQ(QuitVisit(door), 0);
}

std::string Rgb(int r, int g, int b) {
  return "rgb(" + std::to_string(r) + ", " + std::to_string(g) + ", " + std::to_string(b) + ")";
}

TEST(BoardPageBrowserTest, ShowsTheBoardsTextAndColoursAndRunsNothing) {
  if (!HeadlessBrowser::Available()) GTEST_SKIP() << "chromium-headless-shell is not installed";
  ScopedTempDir dir;
  MakeSampleBoard();
  ShellRun exported = RunWallnote({"--export-html", "board.html"});
  ASSERT_EQ(exported.status, 0) << exported.err;

  HeadlessBrowser browser(800, 1000);
  const std::string url = "file://" + dir.path() + "/board.html";
  browser.Open(url);

  // The text of every message is the board's text, slot by slot.
  Json texts = browser.Evaluate(
      "JSON.stringify([...document.querySelectorAll('section pre')].map(p => p.textContent))");
  ASSERT_EQ(texts.array.size(), 36u);
  const std::string ids = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (std::size_t i = 0; i < 36; ++i) {
    const std::string file = ReadFileBytes(std::string("wallnote.an") + ids[i]);
    EXPECT_EQ(texts.array[i].string, PageText(file)) << ids[i];
  }
  std::string rule;
  for (int i = 0; i < 78; ++i) rule += "\u2550";
  EXPECT_NE(texts.array[0].string.find("\n" + rule + "\n"), std::string::npos);
  EXPECT_TRUE(texts.array[2].string.ends_with("\n" + std::string(kScript)))
      << texts.array[2].string;

  // Known cells in their colours: the header in light cyan, the rule in
  // light magenta, the Rainbow filter's first two codes (12, 14), a blue
  // background, the template's light cyan.
  Json cells = browser.Evaluate(
      "JSON.stringify([...document.querySelectorAll('section pre span')].map(s => {"
      " const c = getComputedStyle(s); return [s.closest('section').id, s.textContent, c.color,"
      " c.backgroundColor]; }))");
  auto colourOf = [&](const std::string& section, const std::string& text) {
    for (const Json& cell : cells.array) {
      if (cell.array[0].string == section && cell.array[1].string == text) {
        return cell.array[2].string + " on " + cell.array[3].string;
      }
    }
    return std::string("no cell \"" + text + "\" in " + section);
  };
  const std::string black = Rgb(0, 0, 0);
  EXPECT_EQ(colourOf("slot-0", "WALLNOTE 1.0R MESSAGE "), Rgb(85, 255, 255) + " on " + black);
  EXPECT_EQ(colourOf("slot-0", "JOHN SMITH"), Rgb(255, 255, 255) + " on " + black);
  EXPECT_EQ(colourOf("slot-0", "Welcome to the Lakeside wall!"), Rgb(255, 85, 85) + " on " + black);
  EXPECT_EQ(colourOf("slot-0", "Leave a line for the next caller,"),
            Rgb(255, 255, 85) + " on " + black);
  EXPECT_EQ(colourOf("slot-1", "white on blue"), Rgb(255, 255, 255) + " on " + Rgb(0, 0, 170));
  EXPECT_EQ(colourOf("slot-1", ", and back."), Rgb(255, 255, 255) + " on " + black);
  EXPECT_EQ(colourOf("slot-3", "This slot is free: press E at the menu to write here."),
            Rgb(85, 255, 255) + " on " + black);
  EXPECT_EQ(colourOf("slot-3", rule), Rgb(255, 85, 255) + " on " + black);

  // The script is text: no element, nothing ran, nothing was fetched.
  Json state = browser.Evaluate(
      "JSON.stringify([document.title, "
      "document.querySelectorAll('script,img,iframe,object').length,"
      " [...document.querySelectorAll('section pre *')].filter(e => e.tagName != 'SPAN').length])");
  EXPECT_EQ(state.array[0].string, "Wallnote 1.0r");
  EXPECT_EQ(state.array[1].number, 0);
  EXPECT_EQ(state.array[2].number, 0);
  EXPECT_EQ(browser.requests(), std::vector<std::string>{url});
  Json policy = browser.Evaluate(
      "JSON.stringify(document.querySelector('meta[http-equiv=\"Content-Security-Policy\"]')"
      ".content)");
  EXPECT_TRUE(policy.string.starts_with("default-src 'none';")) << policy.string;

  // Never a wrapped line: on a desktop all 80 columns fit; on a phone the
  // rule is still one line and the page itself does not widen.
  const std::string ruleLines =
      "JSON.stringify([...document.querySelectorAll('#slot-3 pre span')]"
      ".filter(s => s.textContent.length == 78).map(s => s.getClientRects().length))";
  EXPECT_EQ(browser.Evaluate(ruleLines).array.size(), 1u);
  EXPECT_EQ(browser.Evaluate(ruleLines).array[0].number, 1);
  Json fits = browser.Evaluate(
      "JSON.stringify([...document.querySelectorAll('section pre')].every(p => p.scrollWidth <= "
      "p.clientWidth))");
  EXPECT_TRUE(fits.boolean);

  const char* screenshot = std::getenv("WALLNOTE_SCREENSHOT");
  const std::string png = browser.Screenshot(800, 1000);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  if (screenshot != nullptr) WriteFileBytes(screenshot, png);

  browser.Resize(360, 740, true);
  EXPECT_EQ(browser.Evaluate(ruleLines).array[0].number, 1);
  Json width = browser.Evaluate("JSON.stringify(document.documentElement.scrollWidth)");
  EXPECT_LE(width.number, 360);
}

}  // namespace
}  // namespace wallnote
