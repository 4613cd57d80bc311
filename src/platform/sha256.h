#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace wallnote {

// The SHA-256 digest of data (FIPS 180-4).
std::array<std::uint8_t, 32> Sha256(std::string_view data);

// The digest as 64 lower-case hex digits.
std::string Sha256Hex(std::string_view data);

}  // namespace wallnote
