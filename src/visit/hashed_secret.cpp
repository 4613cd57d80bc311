/*
 * Turns a salt and secret into their stored text, reads such text back and checks an offered
 * secret against it. Parsing cuts off the scheme, splits at the first colon and checks both parts;
 * matching hashes the parsed salt plus the offered secret and compares the digests. Writing and
 * matching must join salt and secret in the same order, or stored entries stop matching.
 */
#include "visit/hashed_secret.h"

#include "platform/constant_time.h"
#include "platform/number_text.h"
#include "platform/sha256.h"

namespace wallnote {
namespace {

constexpr std::string_view kScheme = "sha256:";
constexpr std::size_t kDigestDigits = 64;

bool AllHexDigits(std::string_view text) {
  for (const char c : text) {
    const char lower = ToLower(c);
    if (!((lower >= '0' && lower <= '9') || (lower >= 'a' && lower <= 'f'))) return false;
  }
  return true;
}

}  // namespace

std::optional<HashedSecret> ParseHashedSecret(std::string_view text) {
  if (text.substr(0, kScheme.size()) != kScheme) return std::nullopt;
  text.remove_prefix(kScheme.size());
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view salt = text.substr(0, colon);
  const std::string_view hex = text.substr(colon + 1);
  if (salt.size() < kShortestSalt || salt.size() > kLongestSalt || !AllHexDigits(salt)) {
    return std::nullopt;
  }
  // A second colon ends up in hex, where it fails the digit check.
  if (hex.size() != kDigestDigits || !AllHexDigits(hex)) return std::nullopt;
  std::string lowerHex;
  // The digest is later compared as text with Sha256Hex's output, so its case is folded here. The
  // salt keeps its case because its bytes are hashed.
  for (const char c : hex) lowerHex += ToLower(c);
  return HashedSecret{std::string(salt), lowerHex};
}

bool SecretMatches(const HashedSecret& hashed, std::string_view secret) {
  std::string salted = hashed.salt;
  salted += secret;
  return ConstantTimeEqual(Sha256Hex(salted), hashed.hex);
}

std::string HashedSecretText(std::string_view salt, std::string_view secret) {
  std::string salted(salt);
  salted += secret;
  return std::string(kScheme) + std::string(salt) + ":" + Sha256Hex(salted);
}

}  // namespace wallnote
