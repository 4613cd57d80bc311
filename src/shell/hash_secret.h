#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wallnote {

// The longest secret --hash-secret takes: a handshake string's length.
inline constexpr std::size_t kLongestSecret = 128;

// The secret in what --hash-secret read: its first line, without its LF or
// CR LF; nothing when that line is empty or longer than kLongestSecret.
std::optional<std::string> SecretFromInput(std::string_view input);

// Reads what --hash-secret needs from fd: up to the first LF, or the end,
// and at most one byte more than the longest secret, so that a stream
// without end costs nothing. A failed read ends the input there.
std::string ReadSecretInput(int fd);

}  // namespace wallnote
