/*
 * Runs the ban file editing functions over tables of cases and compares whole results byte for
 * byte. Callers and bans are spelt as a sysop would type them, turned into entries by
 * BanEntryNamed, then handed to WithBan or WithoutBan together with the bytes of a file. The
 * expected bytes cover the untouched lines too, so a lost comment, blank or line end fails a case
 * just as a wrong date does.
 */
#include "visit/ban_list_edit.h"

#include <gtest/gtest.h>

namespace wallnote {
namespace {

// A failed EXPECT lets the test run on, so a refused name yields a default entry here instead of a
// read from an empty optional.
BanEntry Named(const std::string& who) {
  const std::optional<BanEntry> entry = BanEntryNamed(who);
  EXPECT_TRUE(entry) << who;
  return entry.value_or(BanEntry{});
}

TEST(BanListEditTest, AnEntryIsNamedOnlyWhenItReadsBackWhole) {
  struct Case {
    const char* who;
    bool entry;
    BanKind kind;
    const char* written;  // the entry as a line of the file holds it
  };
  // [TOOLONGTAG] has ten letters, over the limit of eight for a tag, so it is read as a name and
  // keeps its brackets. "UNTIL someday" is refused although it holds no date, because the word
  // alone already marks an until part.
  const Case cases[] = {
      {"mary  jane [LKS]", true, BanKind::kName, "mary  jane [LKS]"},
      {" [lks] ", true, BanKind::kBbs, "[lks]"},
      {"10.0.0.0/8", true, BanKind::kAddress, "10.0.0.0/8"},
      {"[TOOLONGTAG]", true, BanKind::kName, "[TOOLONGTAG]"},
      {"", false, {}, ""},
      {"   ", false, {}, ""},
      {"mary # a comment", false, {}, ""},
      {"mary until 2027-01-31", false, {}, ""},
      {"mary UNTIL someday", false, {}, ""},
      {"mary\n[LKS]", false, {}, ""},
      {"mary\tjane", false, {}, ""},
      {"mary\x1b[2J", false, {}, ""},
      {"mary\x7f", false, {}, ""},
  };
  for (const Case& c : cases) {
    const std::optional<BanEntry> entry = BanEntryNamed(c.who);
    ASSERT_EQ(entry.has_value(), c.entry) << c.who;
    // Refused rows stop here; their kind and written fields are only fillers.
    if (!entry) continue;
    EXPECT_EQ(entry->kind, c.kind) << c.who;
    EXPECT_EQ(entry->who, c.written) << c.who;
  }
}

TEST(BanListEditTest, BanSetsTheDateOfEveryLineNamingTheEntryOrAddsOne) {
  const std::string commented =
      "# bans\r\n\r\nmary jane [LKS] until 2027-01-31  # spam\r\n[VND]\r\n";
  struct Case {
    const char* what;
    std::string file;
    const char* who;
    std::optional<BanDate> until;
    std::string changed;
    // Lines that named the entry before the change; 0 means that WithBan had to add a line.
    int named;
  };
  const BanDate march{2027, 3, 1};
  // The until part is replaced from the end of the entry on, so the three blanks and the capitals
  // of "bob   UNTIL 2020-01-01" give way to " until 2027-03-01". The literals with \x1a are split
  // before "ann" because "a" is a hex digit and would be taken into the escape. A file of plain
  // ASCII counts as UTF-8, which is why \x81 is added to "bob\n" as \xc3\xbc, while the lone \x82
  // in "Jos\x82" makes its file code page 437.
  const Case cases[] = {
      {"a new file", "", "[LKS]", std::nullopt, "[LKS]\n", 0},
      {"a new date, spelt as the file spells it", commented, "MARY  JANE [lks]", march,
       "# bans\r\n\r\nmary jane [LKS] until 2027-03-01  # spam\r\n[VND]\r\n", 1},
      {"the date taken off", commented, "mary jane [LKS]", std::nullopt,
       "# bans\r\n\r\nmary jane [LKS]  # spam\r\n[VND]\r\n", 1},
      {"a date added to a tag in any case", commented, "[vnd]", march,
       "# bans\r\n\r\nmary jane [LKS] until 2027-01-31  # spam\r\n[VND] until 2027-03-01\r\n", 1},
      {"an ended ban begun again", "bob   UNTIL 2020-01-01\n", "Bob", march,
       "bob until 2027-03-01\n", 1},
      {"a range by value", "192.168.7.0/24\n", "192.168.7.99/24", march,
       "192.168.7.0/24 until 2027-03-01\n", 1},
      {"an address inside a range is another entry", "192.168.7.0/24\n", "192.168.7.9", march,
       "192.168.7.0/24\n192.168.7.9 until 2027-03-01\n", 0},
      {"a mapped address is the IPv4 one", "::ffff:10.0.0.1\n", "10.0.0.1", march,
       "::ffff:10.0.0.1 until 2027-03-01\n", 1},
      {"a name is no tag", "[LKS]\n", "LKS", std::nullopt, "[LKS]\nLKS\n", 0},
      {"every line that names it", "mary\n[LKS]\n  MARY\n", "mary", march,
       "mary until 2027-03-01\n[LKS]\n  MARY until 2027-03-01\n", 2},
      {"a last line without its end", "bob", "[LKS]", std::nullopt, "bob\n[LKS]\n", 0},
      {"CR LF line ends", "bob\r\n", "[LKS]", std::nullopt, "bob\r\n[LKS]\r\n", 0},
      {"before a Ctrl-Z, and nothing after it counts",
       "bob\n\x1a"
       "ann\n",
       "ann", march,
       "bob\nann until 2027-03-01\n\x1a"
       "ann\n",
       0},
      {"a UTF-8 file's name", "Jos\xc3\xa9\n", "JOS\x82", march, "Jos\xc3\xa9 until 2027-03-01\n",
       1},
      {"a name added to a UTF-8 file", "bob\n", "M\x81LLER", std::nullopt, "bob\nM\xc3\xbcLLER\n",
       0},
      {"a name added to a code page 437 file", "Jos\x82\n", "M\x81LLER", std::nullopt,
       "Jos\x82\nM\x81LLER\n", 0},
  };
  for (const Case& c : cases) {
    const BanFileChange change = WithBan(c.file, Named(c.who), c.until);
    EXPECT_EQ(change.file, c.changed) << c.what;
    EXPECT_EQ(change.named, c.named) << c.what;
  }
}

TEST(BanListEditTest, UnbanTakesOffEveryLineNamingTheEntryAndNothingElse) {
  struct Case {
    std::string file;
    const char* who;
    std::string changed;
    int named;
  };
  // Dates play no part in the match, so the ban that ended in 2020 is taken off too, and a comment
  // on a matching line goes with it. "# mary" holds no entry, and "mary jane" is another name, so
  // both stay.
  const Case cases[] = {
      {"# bans\nmary # spam\n\n[LKS]\nMARY until 2020-01-01\n", "Mary", "# bans\n\n[LKS]\n", 2},
      {"# bans\r\n[lks]\r\nmary\r\n", "[LKS]", "# bans\r\nmary\r\n", 1},
      {"a\nmary", "mary", "a\n", 1},
      {"2001:db8::/32\n", "2001:db8:0:0::/32", "", 1},
      {"# mary\nmary jane\n", "mary", "# mary\nmary jane\n", 0},
      {"\x1amary\n", "mary", "\x1amary\n", 0},
  };
  for (const Case& c : cases) {
    const BanFileChange change = WithoutBan(c.file, Named(c.who));
    EXPECT_EQ(change.file, c.changed) << c.file;
    EXPECT_EQ(change.named, c.named) << c.file;
  }
}

}  // namespace
}  // namespace wallnote
