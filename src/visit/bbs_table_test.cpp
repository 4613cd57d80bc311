/*
 * Feeds short tables to ParseBbsTable and checks the sections or the exact error message that come
 * back. One test reads every setting and the defaults, one goes through the faults, and one covers
 * what must still be accepted: shared addresses with a secret on both sides, and a table without
 * sections. The text is built in the tests, so no file is needed.
 */
#include "visit/bbs_table.h"

#include <gtest/gtest.h>

namespace wallnote {
namespace {

// The parser takes this limit as an argument, so "level = 100" is the lowest level that the fault
// cases can expect to be refused.
constexpr double kSysopLevel = 100;
// Shared by the tests that need a secret in readable form; the first test also checks that it
// matches its plain text.
const std::string kSecret =
    "sha256:0123456789abcdef:206a7a3d2ae674ab80864d6fb70e02539d8ac1a555252416c2dca08552bce0ef";

TEST(BbsTableTest, ReadsEverySettingOfASection) {
  // Mixes CR LF with LF ends, indents a key, and puts blanks and a tab around the commas, none of
  // which may reach the stored values.
  const std::string text =
      "# The BBSes sending callers\r\n"
      "; and a second kind of comment\n"
      "\n"
      "[LKS]\n"
      "name = Lakeside BBS\n"
      "  from = 127.0.0.1 ,192.168.1.0/24,\t::1  \n"
      "secret = " +
      kSecret +
      "\n"
      "user = client\n"
      "level = 20\n"
      "sysops = keeper, alex keeper\n"
      "minutes = 60\n"
      "charset = utf-8\n"
      "[Dp2]\n"
      "from = 10.0.0.0/8\n";
  const auto result = ParseBbsTable(text, kSysopLevel);
  // The message after << is evaluated only when the check fails, and then the variant does hold an
  // error, so std::get does not throw.
  ASSERT_TRUE(std::holds_alternative<BbsTable>(result)) << std::get<BbsTableError>(result).message;
  const BbsTable& table = std::get<BbsTable>(result);
  // An ASSERT, since the lines below index the sections and must not run on a shorter vector.
  ASSERT_EQ(table.sections.size(), 2u);
  const BbsSection& lks = table.sections[0];
  EXPECT_EQ(lks.tag, "LKS");
  EXPECT_EQ(lks.name, "Lakeside BBS");
  ASSERT_EQ(lks.from.size(), 3u);
  EXPECT_EQ(NetAddressText(lks.from[1].base), "192.168.1.0");
  EXPECT_EQ(lks.from[1].prefixLength, 24);
  EXPECT_EQ(NetAddressText(lks.from[2].base), "::1");
  ASSERT_TRUE(lks.secret);
  EXPECT_TRUE(SecretMatches(*lks.secret, "open sesame"));
  EXPECT_EQ(lks.user, UserField::kClient);
  EXPECT_EQ(lks.level, 20);
  EXPECT_EQ(lks.sysops, (std::vector<std::string>{"keeper", "alex keeper"}));
  EXPECT_EQ(lks.minutes, 60);
  EXPECT_EQ(lks.charset, BbsCharset::kUtf8);
  // What a section leaves out takes its default.
  const BbsSection& dp = table.sections[1];
  EXPECT_EQ(dp.tag, "Dp2");
  // The section gives no name, so its tag stands in, in the letter case of the file.
  EXPECT_EQ(dp.name, "Dp2");
  EXPECT_FALSE(dp.secret);
  EXPECT_EQ(dp.user, UserField::kServer);
  EXPECT_EQ(dp.level, kDefaultBbsLevel);
  EXPECT_TRUE(dp.sysops.empty());
  EXPECT_EQ(dp.minutes, 0);
  EXPECT_EQ(dp.charset, BbsCharset::kAuto);
  // Comparing addresses shows that the lookup returns the section inside the table and not a copy.
  // "DP" finds nothing because a tag has to match whole.
  EXPECT_EQ(FindBbsSection(table, "dp2"), &dp);
  EXPECT_EQ(FindBbsSection(table, "DP"), nullptr);
}

TEST(BbsTableTest, RefusesEveryFaultWithItsLine) {
  struct Case {
    std::string text;
    std::string message;
  };
  const std::string lks = "[LKS]\nfrom = 127.0.0.1\n";
  const Case cases[] = {
      {"from = 127.0.0.1\n", "line 1: \"from\" before any section"},
      {lks + "colour = red\n", "line 3: unknown key \"colour\""},
      {lks + "Name = x\n", "line 3: unknown key \"Name\""},
      {lks + "just words\n", "line 3: not a section, a comment or key = value"},
      {lks + "name =\n", "line 3: the value of \"name\" does not read"},
      {lks + "from = 10.0.0.1\n", "line 3: \"from\" given twice in one section"},
      {"[LKS]\nfrom = 127.0.0.1,\n", "line 2: the value of \"from\" does not read"},
      {"[LKS]\nfrom = localhost\n", "line 2: \"localhost\" is not an address or a range"},
      {"[LKS]\nfrom = 10.0.0.0/33\n", "line 2: \"10.0.0.0/33\" is not an address or a range"},
      {lks + "secret = open sesame\n", "line 3: the secret is not of the form sha256:SALT:HEX"},
      {lks + "user = both\n", "line 3: the value of \"user\" does not read"},
      {lks + "level = -1\n", "line 3: the value of \"level\" does not read"},
      {lks + "level = 2x\n", "line 3: the value of \"level\" does not read"},
      {lks + "level = 100\n", "line 3: the level is at or above the sysop level of wallnote.cfg"},
      {lks + "minutes = 32768\n", "line 3: the value of \"minutes\" does not read"},
      {lks + "sysops = keeper,,alex\n", "line 3: the value of \"sysops\" does not read"},
      {lks + "charset = latin1\n", "line 3: the value of \"charset\" does not read"},
      {lks + "charset = UTF-8\n", "line 3: the value of \"charset\" does not read"},
      {"[]\n", "line 1: a section name is a tag of 1 to 8 letters and digits in brackets"},
      {"[LAKESIDE1]\n", "line 1: a section name is a tag of 1 to 8 letters and digits in brackets"},
      {"[L K]\n", "line 1: a section name is a tag of 1 to 8 letters and digits in brackets"},
      {"[LKS\n", "line 1: a section name is a tag of 1 to 8 letters and digits in brackets"},
      {lks + "[lks]\nfrom = 10.0.0.1\n", "line 3: section [lks] given twice"},
      {"[LKS]\nname = x\n", "section [LKS] has no \"from\""},
      {lks + "[DP]\nfrom = 127.0.0.0/8\nsecret = " + kSecret + "\n",
       "sections [LKS] and [DP] share an address and not both have a secret"},
      {lks + "[DP]\nfrom = ::ffff:127.0.0.1\n",
       "sections [LKS] and [DP] share an address and not both have a secret"},
  };
  for (const Case& c : cases) {
    const auto result = ParseBbsTable(c.text, kSysopLevel);
    // Stops the test before std::get, which would throw if the table had been accepted.
    ASSERT_TRUE(std::holds_alternative<BbsTableError>(result)) << c.text;
    EXPECT_EQ(std::get<BbsTableError>(result).message, c.message) << c.text;
  }
}

TEST(BbsTableTest, LetsSectionsShareAnAddressWhenEachHasASecret) {
  const std::string text = "[LKS]\nfrom = 127.0.0.1\nsecret = " + kSecret +
                           "\n[DP]\nfrom = 127.0.0.0/8\nsecret = " + kSecret +
                           "\n[FAR]\nfrom = 10.0.0.1, ::1\n";
  EXPECT_TRUE(std::holds_alternative<BbsTable>(ParseBbsTable(text, kSysopLevel)));
  // An empty table reads, and lets nobody in.
  const auto empty = ParseBbsTable("# nobody yet\n", kSysopLevel);
  ASSERT_TRUE(std::holds_alternative<BbsTable>(empty));
  EXPECT_TRUE(std::get<BbsTable>(empty).sections.empty());
}

}  // namespace
}  // namespace wallnote
