/*
 * Checks the stored form of a secret in three steps: writing it, parsing it and matching against
 * it. All three tests share one salt and its known digest, so a change to the scheme, the joining
 * order or the digest's letter case shows up as a mismatch with a fixed text.
 */
#include "visit/hashed_secret.h"

#include <gtest/gtest.h>

namespace wallnote {
namespace {

// At 16 digits this is the shortest salt the parser takes, so the case with one digit fewer fails
// on length alone.
constexpr std::string_view kSalt = "0123456789abcdef";
// SHA-256 of "0123456789abcdef" followed by "open sesame".
constexpr std::string_view kHex =
    "206a7a3d2ae674ab80864d6fb70e02539d8ac1a555252416c2dca08552bce0ef";

TEST(HashedSecretTest, WritesTheStoredForm) {
  EXPECT_EQ(HashedSecretText(kSalt, "open sesame"), "sha256:0123456789abcdef:" + std::string(kHex));
}

TEST(HashedSecretTest, ReadsWholeStoredFormsOnly) {
  const std::string hex(kHex);
  std::string upperHex;
  for (const char c : hex) upperHex += static_cast<char>(std::toupper(c));
  struct Case {
    std::string text;
    bool parses;
  };
  // Lengths are tried on both sides of each limit: salts of 16 and 128 digits parse while 15 and
  // 129 do not, and digests of 63 and 65 characters are refused. The scheme itself must be in
  // lower case, unlike the hex digits.
  const Case cases[] = {
      {"sha256:0123456789abcdef:" + hex, true},
      {"sha256:0123456789ABCDEF:" + hex, true},
      {"sha256:0123456789abcdef:" + upperHex, true},
      {"sha256:" + std::string(128, 'a') + ":" + hex, true},
      {"sha256:" + std::string(129, 'a') + ":" + hex, false},
      {"sha256:0123456789abcde:" + hex, false},
      {"sha256:0123456789abcdeg:" + hex, false},
      {"sha256:0123456789abcdef:" + hex.substr(1), false},
      {"sha256:0123456789abcdef:" + hex + "0", false},
      {"sha256:0123456789abcdef:" + hex + " ", false},
      {"sha256:0123456789abcdef:" + hex.substr(1) + "g", false},
      {"sha256:0123456789abcdef" + hex, false},
      {"SHA256:0123456789abcdef:" + hex, false},
      {"sha512:0123456789abcdef:" + hex, false},
      {"open sesame", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseHashedSecret(c.text).has_value(), c.parses) << c.text;
}

TEST(HashedSecretTest, MatchesOnlyTheSecretItWasMadeFrom) {
  const auto hashed = ParseHashedSecret("sha256:0123456789abcdef:" + std::string(kHex));
  ASSERT_TRUE(hashed);
  EXPECT_TRUE(SecretMatches(*hashed, "open sesame"));
  // The last value already starts with the salt; SecretMatches puts the salt in front again, so
  // the hashed bytes differ.
  for (const std::string wrong :
       {"", "open sesam", "open sesame ", "Open sesame", "0123456789abcdefopen sesame"}) {
    EXPECT_FALSE(SecretMatches(*hashed, wrong)) << wrong;
  }
  // The salt is hashed as written, so a salt in the other letter case is
  // another salt.
  const auto upperSalt = ParseHashedSecret("sha256:0123456789ABCDEF:" + std::string(kHex));
  ASSERT_TRUE(upperSalt);
  EXPECT_FALSE(SecretMatches(*upperSalt, "open sesame"));
}

}  // namespace
}  // namespace wallnote
