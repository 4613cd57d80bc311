/*
 * Runs a table of author lists through the author-list form of VersionsToDrop, which reaches the
 * other forms whenever there is something to drop.
 */
#include "history/retention.h"

#include <gtest/gtest.h>

namespace wallnote {
namespace {

TEST(RetentionTest, DropsTheOldestButSparesTheLatestAndTheVersionBeforeAnotherAuthor) {
  using Drops = std::vector<std::size_t>;
  struct Case {
    const char* what;
    std::vector<std::string> authors;  // oldest first
    int kept;
    // Compared as a vector, so the ascending order counts as well as the positions.
    Drops expected;
  };
  const Case cases[] = {
      {"within the count", {"A", "B", "C"}, 3, {}},
      {"one author: oldest go", {"A", "A", "A", "A"}, 2, {0, 1}},
      {"distinct authors: oldest go", {"A", "B", "C", "D"}, 2, {0, 1}},
      {"vandal's run spares the last good one", {"A", "B", "V", "V", "V"}, 3, {0, 2}},
      {"the earlier author is the oldest", {"A", "V", "V", "V"}, 2, {1, 2}},
      {"room for one: only the latest", {"A", "V", "V"}, 1, {0, 1}},
      {"room for one, one author", {"A", "A"}, 1, {0}},
      {"room for two, vandal", {"A", "V", "V", "V"}, 2, {1, 2}},
  };
  // EXPECT_EQ lets the loop go on after a failure, and the streamed text tells which case failed.
  for (const Case& c : cases) EXPECT_EQ(VersionsToDrop(c.authors, c.kept), c.expected) << c.what;
}

}  // namespace
}  // namespace wallnote
