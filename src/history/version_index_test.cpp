/*
 * Runs SlotVersions and ReadLatestVersions over small hand-written indexes and compares the
 * results with exact text, offsets and numbers. The SlotVersions tests follow a save: read an
 * index, add a version, look at entries in various orders, then produce the new file or the
 * amendment for a given set of drops. An amendment is also applied to its file, to show that it
 * lists the same versions as a whole rewrite. The last test writes real index files and reads just
 * their newest lines.
 */
#include "history/version_index.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "testing/fakes.h"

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
  // The lines of kIndex begin at offsets 0, 31, 66, 100 and 134, which the substr calls cut at. A
  // flag list shorter than the entries keeps the rest, so {true} drops version 1 alone.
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
    // Each case starts from a fresh object, because looking at entries fills the remembered lines
    // and a case is about the order in which that happens. Asking for entry 2 first, for example,
    // walks back over versions 5 and 4 to reach 3.
    std::optional<SlotVersions> versions = SlotVersions::OfIndex(kIndex);
    ASSERT_TRUE(versions);
    // The number is the Unix time of 20261222T120005Z, as the sixth line writes it.
    versions->Add({{'3', 6, 1797940805}, 60, VersionKind::kEdit, "F"});
    ASSERT_EQ(versions->count(), 6u) << c.what;
    for (std::size_t i : c.asked) {
      EXPECT_EQ(versions->Author(i), authors[i]) << c.what << " " << i;
      const std::optional<IndexedVersion> v = versions->Version(i);
      ASSERT_TRUE(v) << c.what << " " << i;
      // Entry i holds version i + 1 with size 10 * (i + 1), the added sixth one included, so a
      // wrong line shows up in either value.
      EXPECT_EQ(v->name.number, static_cast<std::int64_t>(i + 1)) << c.what;
      EXPECT_EQ(v->size, static_cast<std::int64_t>(10 * (i + 1))) << c.what;
    }
    // The header is cut off here; this test compares only the version lines.
    EXPECT_EQ(versions->IndexFile(c.dropped).substr(kIndexHeaderSize), c.file) << c.what;
  }
  EXPECT_FALSE(SlotVersions::OfIndex("")) << "no versions: nothing to trust";
  EXPECT_FALSE(SlotVersions::OfIndex(kIndex.substr(0, kIndex.size() - 1))) << "cut short";
  EXPECT_FALSE(SlotVersions::OfIndex(kIndex + "- 6 20261222T120005Z 60 edit F\n"))
      << "the newest line gone";
}

// The file an amendment leaves.
std::string Amended(std::string file, const IndexAmendment& amendment) {
  // A mark replaces the slot id, one byte for one byte, so the later offsets and the end of the
  // file still hold. The amendment's header is not applied, since the files given here have no
  // header line to write over.
  for (std::size_t at : amendment.gone) file[at] = kGoneMark;
  EXPECT_EQ(amendment.end, file.size());
  return file + amendment.appended;
}

// The numbers of the versions an index file lists.
std::vector<std::int64_t> Numbers(const std::string& file) {
  // Parsing leaves out the header and the gone lines, so an amended file and one written whole can
  // be compared by their versions alone.
  std::vector<std::int64_t> numbers;
  const std::optional<std::vector<IndexedVersion>> versions = ParseSlotIndex(file, '3');
  EXPECT_TRUE(versions) << file;
  if (versions) {
    for (const IndexedVersion& v : *versions) numbers.push_back(v.name.number);
  }
  return numbers;
}

TEST(SlotVersionsTest, GoneLinesAreNoEntriesAndAnAmendmentListsWhatTheWholeFileWould) {
  // Versions 1 and 3 are gone; 2, 4 and 5 are the entries.
  const std::string file =
      "- 1 20261222T120000Z 10 edit A\n"
      "3 2 20261222T120001Z 20 global B B\n"
      "- 3 20261222T120002Z 30 unknown C\n"
      "3 4 20261222T120003Z 40 restore D\n"
      "3 5 20261222T120004Z 50 edit\n";
  const std::string sixth = "3 6 20261222T120005Z 60 edit F\n";
  struct Case {
    std::vector<std::size_t> asked;
    std::vector<bool> dropped;
    std::vector<std::size_t> gone;  // offsets marked
    std::string appended;
  };
  // Entries 0, 1 and 2 are versions 2, 4 and 5, on lines beginning at 31, 100 and 134. In the
  // third case flag 1 marks offset 100 and flag 3 drops the added version, so nothing is appended.
  // The first two cases ask for the same entries in opposite orders, passing over gone lines from
  // either end.
  const Case cases[] = {
      {{0, 1, 2, 3}, {true}, {31}, sixth},
      {{3, 2, 1, 0}, {true, true}, {31, 100}, sixth},
      {{2, 0}, {false, true, false, true}, {100}, ""},
      {{}, {}, {}, sixth},
  };
  const std::int64_t numbers[] = {2, 4, 5, 6};
  const char* authors[] = {"B B", "D", "", "F"};
  for (const Case& c : cases) {
    std::optional<SlotVersions> versions = SlotVersions::OfIndex(file);
    ASSERT_TRUE(versions);
    // Without a header the gone lines are found by counting marks; they add nothing to count()
    // below.
    EXPECT_EQ(versions->goneLines(), 2u);
    versions->Add({{'3', 6, 1797940805}, 60, VersionKind::kEdit, "F"});
    ASSERT_EQ(versions->count(), 4u);
    for (std::size_t i : c.asked) {
      EXPECT_EQ(versions->Author(i), authors[i]) << i;
      ASSERT_TRUE(versions->Version(i)) << i;
      EXPECT_EQ(versions->Version(i)->name.number, numbers[i]) << i;
    }
    const IndexAmendment amendment = versions->Amendment(c.dropped);
    EXPECT_EQ(amendment.gone, c.gone);
    EXPECT_EQ(amendment.appended, c.appended);
    const std::string whole = versions->IndexFile(c.dropped);
    // A rewrite sheds the gone lines, while the amended file still carries them; the next check
    // shows both list the same versions.
    EXPECT_EQ(whole.find("- "), std::string::npos) << whole;
    EXPECT_EQ(Numbers(Amended(file, amendment)), Numbers(whole)) << whole;
  }
}

TEST(SlotVersionsTest, AHeaderThatNamesTheNewestVersionIsTakenForTheCountsAndTheSparedVersion) {
  const std::string lines =
      "- 1 20261222T120000Z 10 edit A\n"
      "3 2 20261222T120001Z 20 edit A\n"
      "3 3 20261222T120002Z 30 edit A\n";
  struct Case {
    const char* what;
    std::string header;
    bool counted;
    std::int64_t spared;  // with a fourth version by A added
  };
  // In order, the header's numbers are versions, gone lines, newest and spared. The second case
  // names version 2 as newest while the last line is version 3, so it is set aside. Every case
  // must still count 2 versions and 1 gone line, whether from the header or from the lines.
  const Case cases[] = {
      // The header's word stands for what it counts: version 2 is by A, but
      // the header says it is the one by another author.
      {"its own header", FormatIndexHeader({2, 1, 3, 2}), true, 2},
      {"a header of an older file", FormatIndexHeader({1, 0, 2, 0}), false, 0},
      {"no header", "", false, 0},
      {"a header cut short", "# 000000000000002\n", false, 0},
  };
  for (const Case& c : cases) {
    std::optional<SlotVersions> versions = SlotVersions::OfIndex(c.header + lines);
    ASSERT_TRUE(versions) << c.what;
    EXPECT_EQ(versions->counted(), c.counted) << c.what;
    EXPECT_EQ(versions->count(), 2u) << c.what;
    EXPECT_EQ(versions->goneLines(), 1u) << c.what;
    versions->Add({{'3', 4, 1797940805}, 60, VersionKind::kEdit, "A"});
    // All the versions are by A, so reading the lines gives 0. The 2 in the first case can come
    // only from the header, which shows that the lines were not searched.
    EXPECT_EQ(versions->Spared({}), c.spared) << c.what;
    // Entry 0 is version 2 in every case: the walk from the front begins after any header line,
    // even a malformed one, and passes over the gone version 1.
    ASSERT_EQ(versions->Version(0)->name.number, 2) << c.what;
    // Its file is counted whole again.
    EXPECT_EQ(versions->IndexFile({}).substr(0, kIndexHeaderSize),
              FormatIndexHeader({3, 0, 4, c.spared}))
        << c.what;
  }
}

TEST(ReadLatestVersionsTest, TheLastWholeLineOfEachIndexIsItsSlotsLatestVersion) {
  ScopedTempDir dir;
  ASSERT_EQ(::mkdir(kHistoryFolder, 0700), 0);
  // Makes the last line over 600 bytes long, to check that it comes back whole.
  const std::string longAuthor(600, 'X');
  WriteFileBytes("history/index.0",
                 "0 1 20261222T120000Z 10 edit A\n0 2 20261222T120001Z 20 edit B\n");
  // A save that is adding a line, or was killed adding it.
  WriteFileBytes("history/index.1", "1 4 20261222T120000Z 10 edit A\n1 5 2026");
  // The gone line is an older one, so version 2 is still the slot's latest.
  WriteFileBytes(
      "history/index.2",
      "- 1 20261222T120000Z 10 edit A\n2 2 20261222T120000Z 10 edit " + longAuthor + "\n");
  // Slot 3 has nothing but an unfinished line and slot 4 a whole line that is no version. Neither
  // gives a latest version, and neither disturbs the other slots.
  WriteFileBytes("history/index.3", "3 1 2026");
  WriteFileBytes("history/index.4", "junk\n");
  const LatestVersions latest = ReadLatestVersions(*HistoryFolder::Open(false));
  ASSERT_TRUE(latest.slots[0] && latest.slots[1] && latest.slots[2]);
  EXPECT_EQ(latest.slots[0]->author, "B");
  EXPECT_EQ(latest.slots[1]->name.number, 4);
  EXPECT_EQ(latest.slots[2]->author, longAuthor);
  EXPECT_FALSE(latest.slots[3]);
  EXPECT_FALSE(latest.slots[4]);
  // Slots 0, 1 and 2 contribute their newest numbers; the unfinished version 5 of slot 1 does not
  // count.
  EXPECT_EQ(latest.generation, 2 + 4 + 2);
}

}  // namespace
}  // namespace wallnote
