#pragma once

// A secret stored as it is kept in the board's tables: "sha256:SALT:HEX",
// where HEX is the SHA-256 of the bytes of SALT followed by the secret, so
// that the table never holds the secret itself.

#include <optional>
#include <string>
#include <string_view>

namespace wallnote {

struct HashedSecret {
  std::string salt;  // hex digits, as written
  std::string hex;   // 64 lower-case hex digits
};

// The fewest and the most hex digits a salt may have.
inline constexpr std::size_t kShortestSalt = 16;
inline constexpr std::size_t kLongestSalt = 128;

// Reads a whole "sha256:SALT:HEX" text: SALT 16 to 128 hex digits, HEX 64 hex
// digits in either case. Anything else gives nothing.
std::optional<HashedSecret> ParseHashedSecret(std::string_view text);

// True when secret is the one the hash was made from; it takes as long for
// a wrong secret as for the right one.
bool SecretMatches(const HashedSecret& hashed, std::string_view secret);

// The stored form of secret with that salt.
std::string HashedSecretText(std::string_view salt, std::string_view secret);

}  // namespace wallnote
