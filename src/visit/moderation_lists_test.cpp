// The sysop's lists for a wall open to strangers, and the rules that keep a
// caller's name and text from driving anyone's terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "visit/ban_list.h"
#include "visit/caller_name.h"
#include "visit/stored_text.h"
#include "visit/word_list.h"

namespace wallnote {
namespace {

// Without an address, peerAddress keeps the value a new Caller has. The tag is set apart from the
// name, so a test can give a name that looks like a tag to a caller who has none.
Caller Visitor(const std::string& name, const std::string& tag = "",
               const std::string& address = "") {
  Caller caller;
  caller.callerName = name;
  caller.bbsTag = tag;
  if (!address.empty()) caller.peerAddress = ParseNetAddress(address);
  return caller;
}

TEST(CallerNameTest, NamesCompareFoldedAndCleanNamesLoseControlBytes) {
  // Letter case, blanks at the ends and the length of a run of blanks do not count, but whether
  // there is a blank between two words does.
  EXPECT_TRUE(SameCallerName("mary  jane [LKS]", " MARY JANE [lks] "));
  EXPECT_FALSE(SameCallerName("mary jane", "maryjane"));
  EXPECT_FALSE(SameCallerName("", " "));  // nobody is named by blanks
  // Only the control bytes themselves go: the "[2J" after ESC stays as harmless-looking text, and
  // the high byte \x82 is kept.
  EXPECT_EQ(CleanCallerName("Ma\x1B[2Jry\x7F Jo\tnes\x82"), "Ma[2Jry Jones\x82");
}

TEST(StoredTextTest, NoStoredLineCarriesAControlOrAC1Pair) {
  struct Case {
    std::string line;
    std::string stored;
  };
  // The NUL case gives its length, 8, because a string built from the bare literal would end at
  // the NUL. The digit 6 is written as \x36 since a plain 6 after \x9B would be taken into that
  // escape.
  const Case cases[] = {
      {"plain |12text|00", "plain |12text|00"},
      {"esc\x1B[6n", "esc[6n"},
      {std::string("nul\0bel\x07", 8), "nulbel"},
      {"\x1C\x1D\x1E\x1F kept", "\x1C\x1D\x1E\x1F kept"},  // the editor takes these
      {"\xC2\x9B\x36n", "\x9B\x36n"},                      // C1 CSI on a UTF-8 screen
      {"\xC2\xC2\x80", "\x80"},                            // no pair left behind
      {"\xC2\x1B\x85", "\x85"},                            // nor once ESC is gone
      {"\xC2\xA0 \xC2 \xC2", "\xC2\xA0 \xC2 \xC2"},        // a box piece otherwise stays
  };
  for (const Case& c : cases) EXPECT_EQ(StorableLine(c.line), c.stored);
  // Runs through all 65,536 pairs of bytes, so the rule does not rest on the chosen cases alone.
  // Longer runs, where removing one byte brings two others together, are covered by the table
  // above.
  for (int byte = 0; byte < 256; ++byte) {
    for (int next = 0; next < 256; ++next) {
      const std::string stored =
          StorableLine(std::string{static_cast<char>(byte), static_cast<char>(next)});
      for (std::size_t i = 0; i < stored.size(); ++i) {
        const auto b = static_cast<unsigned char>(stored[i]);
        // Bytes 28 to 31 are allowed, as in the \x1C to \x1F case. The unsigned cast matters where
        // char is signed, as bytes from 128 up would otherwise compare as negative.
        ASSERT_GE(b, 28);
        if (i + 1 < stored.size()) {
          const auto after = static_cast<unsigned char>(stored[i + 1]);
          // In UTF-8, C2 followed by 80 to 9F encodes a C1 control, while C2 followed by A0 or
          // above is a printable character or blank.
          ASSERT_FALSE(b == 0xC2 && after >= 0x80 && after <= 0x9F) << byte << " " << next;
        }
      }
    }
  }
}

TEST(StoredTextTest, ARestoredFileKeepsItsLineEndsAndLosesItsControls) {
  // CR and LF are below 28, so a whole file has to be cleaned around its line ends. Both kinds, CR
  // LF and bare LF, must come back as they were.
  EXPECT_EQ(StorableMessageFile("\r\nHEAD\r\nbody\x1B[2J\r\nnext\x07\nlast\xC2\x9B"),
            "\r\nHEAD\r\nbody[2J\r\nnext\nlast\x9B");
  EXPECT_EQ(StorableMessageFile(""), "");
}

TEST(BanListTest, EachLineIsABbsAnAddressOrAName) {
  struct Case {
    const char* line;
    bool entry;
    BanKind kind;
    const char* who;
    bool dated;
  };
  // Text that only resembles a tag or an address falls back to a name: "[TOOLONGTAG]" is no valid
  // tag and /33 exceeds the 32 bits of an IPv4 address. "until" is read in any case, and a comment
  // after the entry is cut off.
  const Case cases[] = {
      {"[LKS]", true, BanKind::kBbs, "[LKS]", false},
      {"  [lks2]  # a whole board", true, BanKind::kBbs, "[lks2]", false},
      {"[TOOLONGTAG]", true, BanKind::kName, "[TOOLONGTAG]", false},
      {"192.168.1.7", true, BanKind::kAddress, "192.168.1.7", false},
      {"10.0.0.0/8 until 2026-12-31", true, BanKind::kAddress, "10.0.0.0/8", true},
      {"2001:db8::/32", true, BanKind::kAddress, "2001:db8::/32", false},
      {"10.0.0.0/33", true, BanKind::kName, "10.0.0.0/33", false},
      {"mary [LKS] UNTIL 2027-01-05", true, BanKind::kName, "mary [LKS]", true},
      {"bob until 2027-02-30", true, BanKind::kName, "bob", false},  // no such day: no end
      {"# only a comment", false, BanKind::kName, "", false},
      {"   ", false, BanKind::kName, "", false},
  };
  for (const Case& c : cases) {
    const auto entry = ParseBanLine(c.line);
    ASSERT_EQ(entry.has_value(), c.entry) << c.line;
    // For lines that give no entry, the kind and name in the table are only fillers.
    if (!entry) continue;
    EXPECT_EQ(entry->kind, c.kind) << c.line;
    EXPECT_EQ(entry->who, c.who) << c.line;
    EXPECT_EQ(entry->until.has_value(), c.dated) << c.line;
  }
}

TEST(BanListTest, BansMatchByTagAddressOrFoldedNameToTheEndOfTheirDay) {
  const auto bans = ParseBanList(
      {"[VND]", "192.168.7.0/24", "mary  jane [LKS]", "bob until 2026-12-25", "Guest"});
  const BanDate christmas{2026, 12, 25};
  const BanDate boxingDay{2026, 12, 26};
  struct Case {
    Caller caller;
    BanDate today;
    bool banned;
  };
  // The date in "until" is the last day of the ban: Bob is still banned on the 25th and free on
  // the 26th. A name entry with a tag covers that board's user only, so "mary jane" without
  // "[LKS]" passes.
  const Case cases[] = {
      {Visitor("anyone [VND]", "vnd"), christmas, true},
      {Visitor("anyone [LKS]", "LKS", "10.1.1.1"), christmas, false},
      {Visitor("Guest", "", "::ffff:192.168.7.9"), christmas, true},
      {Visitor("MARY JANE [lks]", "LKS"), christmas, true},
      {Visitor("mary jane", ""), christmas, false},  // another BBS's, or a local, mary
      {Visitor("Bob"), christmas, true},
      {Visitor("Bob"), boxingDay, false},
      {Visitor("guest"), christmas, true},
      {Visitor("[VND]"), christmas, false},  // a name is not a tag
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindBan(bans, c.caller, c.today) != nullptr, c.banned) << c.caller.callerName;
  }
}

TEST(WordListTest, WholeWordsOfTheShownTextInAnyCase) {
  // Comments and blank lines give no word, and the ends are trimmed, but the blank inside "very
  // rude" stays, which makes it a phrase.
  const auto words = ParseWordList({"bad", "# not a word", "", "  very rude  ", "x1"});
  ASSERT_EQ(words, (std::vector<std::string>{"bad", "very rude", "x1"}));
  struct Case {
    std::vector<std::string> lines;
    std::optional<std::string> found;
  };
  // Letters and digits on either side stop a match, so "bad2" passes, while "!" and "-" end a
  // word. A hit returns the word as the list spells it, "bad" for "BAD". The \x82 literal is split
  // because the "b" after it is a hex digit.
  const Case cases[] = {
      {{"a good day"}, std::nullopt},
      {{"so BAD!"}, "bad"},
      {{"|12b|14ad"}, "bad"},  // colour codes are not shown
      {{"badge", "abad", "bad2"}, std::nullopt},
      {{"b\x82"
        "bad"},
       std::nullopt},                    // é is a letter
      {{"very", "rude"}, std::nullopt},  // each line on its own
      {{"Very Rude people"}, "very rude"},
      {{"x1-x2"}, "x1"},
  };
  for (const Case& c : cases) EXPECT_EQ(FindListedWord(words, c.lines), c.found);
}

}  // namespace
}  // namespace wallnote
