#include "history/version_index.h"

#include <gtest/gtest.h>

namespace wallnote {
namespace {

// Five versions of slot 3 by A, B, C, D and E; the last has no author.
const std::string kIndex =
    "3 1 20261222T120000Z 10 edit A\n"
    "3 2 20261222T120001Z 20 global B B\n"
    "3 3 20261222T120002Z 30 unknown C\n"
    "3 4 20261222T120003Z 40 restore D\n"
    "3 5 20261222T120004Z 50 edit\n";

TEST(SlotVersionsTest, EachLineIsReadFromEitherEndAndTheFileIsWrittenWithoutTheDropped) {
  struct Case {
    const char* what;
    std::vector<std::size_t> asked;  // the entries looked at, in this order
    std::vector<bool> dropped;
    std::string file;  // what IndexFile gives, after a sixth version is added
  };
  const std::string sixth = "3 6 20261222T120005Z 60 edit F\n";
  const Case cases[] = {
      {"newest first, oldest dropped", {4, 3, 0}, {true}, kIndex.substr(31) + sixth},
      {"oldest first",
       {0, 1, 2, 3, 4},
       {true, true, false, false, false, false},
       kIndex.substr(66) + sixth},
      {"the middle", {2}, {false, false, true}, kIndex.substr(0, 66) + kIndex.substr(100) + sixth},
      {"the new one dropped", {5, 4}, {false, false, false, false, false, true}, kIndex},
      {"nothing dropped", {}, {}, kIndex + sixth},
      {"the last file line",
       {3},
       {false, false, false, false, true},
       kIndex.substr(0, 134) + sixth},
  };
  const char* authors[] = {"A", "B B", "C", "D", "", "F"};
  for (const Case& c : cases) {
    std::optional<SlotVersions> versions = SlotVersions::OfIndex(kIndex);
    ASSERT_TRUE(versions);
    versions->Add({{'3', 6, 1797940805}, 60, VersionKind::kEdit, "F"});
    ASSERT_EQ(versions->count(), 6u) << c.what;
    for (std::size_t i : c.asked) {
      EXPECT_EQ(versions->Author(i), authors[i]) << c.what << " " << i;
      const std::optional<IndexedVersion> v = versions->Version(i);
      ASSERT_TRUE(v) << c.what << " " << i;
      EXPECT_EQ(v->name.number, static_cast<std::int64_t>(i + 1)) << c.what;
      EXPECT_EQ(v->size, static_cast<std::int64_t>(10 * (i + 1))) << c.what;
    }
    EXPECT_EQ(versions->IndexFile(c.dropped), c.file) << c.what;
  }
  EXPECT_FALSE(SlotVersions::OfIndex("")) << "no versions: nothing to trust";
  EXPECT_FALSE(SlotVersions::OfIndex(kIndex.substr(0, kIndex.size() - 1))) << "cut short";
}

}  // namespace
}  // namespace wallnote
