/*
 * Checks the runs and the carried colours in one sequence; each line starts from the colours the
 * previous one left, so the order matters.
 */
#include "terminal/colour_runs.h"

#include <gtest/gtest.h>

namespace wallnote {
namespace {

std::string Described(const std::vector<ColourRun>& runs) {
  std::string text;
  for (const ColourRun& r : runs) {
    text += "[" + std::to_string(r.fg) + "/" + std::to_string(r.bg) + "]" + r.text;
  }
  return text;
}

TEST(ColourRunsTest, RunsCarryTheColoursInForceFromLineToLine) {
  ColoursInForce colours;
  EXPECT_EQ(Described(ColourRuns("  |12Hi|17 there", colours)), "[13/0]  [12/0]Hi[12/1] there");
  EXPECT_EQ(colours.fg, 12);
  EXPECT_EQ(colours.bg, 1);
  // The trailing codes have no text after them and add no run, yet they still change the colours
  // carried on.
  EXPECT_EQ(Described(ColourRuns("more|00|16", colours)), "[12/1]more");
  EXPECT_EQ(colours.fg, 0);
  EXPECT_EQ(colours.bg, 0);
  // |1 sets foreground 1 with a single digit, while |99 stays as text.
  EXPECT_EQ(Described(ColourRuns("|1|99a|12|12b", colours)), "[1/0]|99a[12/0]b");
  // Codes that change nothing do not split a run; -1 and below act as black.
  EXPECT_EQ(Described(ColourRuns("|12a|12b|-5c", colours)), "[12/0]abc");
  EXPECT_EQ(Described(ColourRuns("", colours)), "");
}

}  // namespace
}  // namespace wallnote
