/*
 * Checks the colour filters from file bytes to screen output. The loading tests write a
 * wallnote.col into a temporary folder and compare the resulting table as name and codes pairs.
 * The ApplyFilter test works on plain lines in memory, with no file or door. The list tests skip
 * loading: their fixture puts three filters straight into the door's table, queues keys before the
 * call and compares the exact bytes sent.
 */
#include "board/colour_filters.h"

#include <gtest/gtest.h>

#include "testing/door_fixture.h"

namespace wallnote {
namespace {

using Codes = std::vector<std::string>;
using Lines = std::vector<std::string>;

// Writes to the current folder, so the caller must hold a ScopedTempDir. The STALE filter put in
// beforehand would show up in the result if loading added to the table instead of replacing it.
std::vector<std::pair<std::string, Codes>> Loaded(const std::string& bytes) {
  WriteFileBytes("wallnote.col", bytes);
  FilterTable table;
  table.filters.push_back(ColourFilter{"STALE", {"01"}});
  LoadColourFilters(table);
  std::vector<std::pair<std::string, Codes>> filters;
  for (const ColourFilter& f : table.filters) filters.emplace_back(f.name, f.codes);
  return filters;
}

TEST(LoadColourFiltersTest, ReadsNamesAndCodes) {
  ScopedTempDir dir;
  using F = std::vector<std::pair<std::string, Codes>>;
  struct Case {
    std::string bytes;
    F filters;
  };
  // Only an item's first character decides its kind: in the "Odd" row "2x" is a code, while "3"
  // and the empty item between two commas each name a new filter, and "00" belongs to the nameless
  // one.
  const Case cases[] = {
      {"Rainbow,09,11\r\n13\r\nfire,04,\"12\"\r\n",
       F{{"RAINBOW", {"09", "11", "13"}}, {"FIRE", {"04", "12"}}}},
      {"09,10,9,21\n", F{{"09", {"10"}}, {"9", {"21"}}}},
      {"\"Sea, Sky\",01,Plain\r\nlast\r\n", F{{"SEA, SKY", {"01"}}, {"PLAIN", {}}, {"LAST", {}}}},
      {"Odd,1,2x,3,,00\r\n", F{{"ODD", {"1", "2x"}}, {"3", {}}, {"", {"00"}}}},
      {"", F{}},
      {"\r\n  \r\n", F{}},
  };
  for (const Case& c : cases) EXPECT_EQ(Loaded(c.bytes), c.filters) << c.bytes;
}

TEST(LoadColourFiltersTest, KeepsTheFirst26FiltersAndTheFirst10Codes) {
  ScopedTempDir dir;
  std::string bytes = "Long";
  // Codes 10 to 21 all begin with 1 or 2, so none starts a filter; 20 and 21 are past the tenth
  // and dropped.
  for (int code = 0; code < 12; ++code) bytes += "," + std::to_string(10 + code);
  bytes += "\r\n";
  // With "Long" this makes 28 filters. F27 and F28 are dropped with their codes; had 07 or 08 been
  // kept, they would have landed on F26, which must hold only 06.
  for (int n = 2; n <= 28; ++n)
    bytes += "f" + std::to_string(n) + ",0" + std::to_string(n % 10) + "\r\n";
  const auto filters = Loaded(bytes);
  ASSERT_EQ(filters.size(), 26u);
  EXPECT_EQ(filters[0].second, (Codes{"10", "11", "12", "13", "14", "15", "16", "17", "18", "19"}));
  EXPECT_EQ(filters[25], (std::pair<std::string, Codes>{"F26", {"06"}}));
}

TEST(ApplyFilterTest, CyclesThroughTheCodes) {
  struct Case {
    Codes codes;
    std::size_t lineCount;
    Lines expected;
  };
  const Case cases[] = {
      {{"01", "02", "03"}, 7, {"|01", "|02", "|03", "|01", "|02", "|03", "|01"}},
      {{"00", "01", "02", "03", "04", "05", "06", "07", "08", "23"},
       11,
       {"|00", "|01", "|02", "|03", "|04", "|05", "|06", "|07", "|08", "|23", "|00"}},
      {{"09", "11", "13"}, 4, {"|09", "|11", "|13", "|09"}},
      {{}, 2, {"", ""}},
  };
  for (const Case& c : cases) {
    Lines lines;
    for (std::size_t k = 0; k < c.lineCount; ++k) lines.push_back("line" + std::to_string(k));
    ApplyFilter(ColourFilter{"X", c.codes}, lines);
    ASSERT_EQ(lines.size(), c.lineCount);
    for (std::size_t k = 0; k < c.lineCount; ++k) {
      EXPECT_EQ(lines[k], c.expected[k] + "line" + std::to_string(k)) << k;
    }
  }
}

class FilterListTest : public ::testing::Test, public DoorTest {
 protected:
  FilterListTest() {
    MakeDoor();
    // Code 16 is a background code, so its sample line is expected in white (15). BARE has no
    // codes and shows a heading alone.
    door->filters.filters = {ColourFilter{"FIRE", {"04", "12", "16"}}, ColourFilter{"BARE", {}},
                             ColourFilter{"SEA", {"01"}}};
  }
  static std::string Heading(char letter, const std::string& name) {
    return "\r\n" + Ansi(11, 0) + "FILTER " + Ansi(15, 0) + letter + Ansi(11, 0) + ". " +
           Ansi(14, 0) + name + "\r\n";
  }
  static std::string Sample(int fg, const std::string& name) {
    return Ansi(fg, 0) + "This is a line from a message using the " + name + " color filter.\r\n";
  }
  const std::string kPause =
      "\r\n" + Ansi(15, 0) + "Press S to stop or any other key to continue...\r\n";
  // Built from kPause, so it must stay declared after it.
  const std::string kFire =
      Heading('A', "FIRE") + Sample(4, "FIRE") + Sample(12, "FIRE") + Sample(15, "FIRE") + kPause;
};

TEST_F(FilterListTest, ShowsEveryFilterWithAPauseBetween) {
  // One key for each of the two pauses; none follows the last filter, so the queue must end up
  // empty.
  devices.keys.Type("x\r");
  ShowFilterList(devices.terminal, door->filters);
  EXPECT_EQ(Sent(), kFire + Heading('B', "BARE") + kPause + Heading('C', "SEA") + Sample(1, "SEA"));
  EXPECT_TRUE(devices.keys.empty());
}

TEST_F(FilterListTest, SStopsTheList) {
  devices.keys.Type("s");
  ShowFilterList(devices.terminal, door->filters);
  EXPECT_EQ(Sent(), kFire);
}

TEST_F(FilterListTest, ViewFiltersShowsTheTitleThenTheList) {
  const std::string title = "View Filters\r\n\r\n" + kAnsiClear + Ansi(10, 0) +
                            std::string(33, ' ') + "COLOR FILTERS\r\n" + Ansi(12, 0) +
                            std::string(33, ' ') + std::string(13, '\xCD') + "\r\n";
  // A single filter is also the last one, so no pause comes and no key is queued.
  door->filters.filters.resize(1);
  ViewFilters(*door);
  EXPECT_EQ(Sent(), title + Heading('A', "FIRE") + Sample(4, "FIRE") + Sample(12, "FIRE") +
                        Sample(15, "FIRE"));
  door->filters.filters.clear();
  ViewFilters(*door);
  EXPECT_EQ(Sent(), title);
}

}  // namespace
}  // namespace wallnote
