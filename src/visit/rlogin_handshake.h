#pragma once

// The opening of an RLogin connection: four strings, each ended by a NUL byte,
// the first empty, then the user name on the client, the user name on the
// server, and the terminal type with an optional "/speed".

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace wallnote {

struct RloginHandshake {
  std::string clientUser;
  std::string serverUser;
  std::string terminalType;   // before the "/"
  std::string terminalSpeed;  // after the "/"; empty when none was sent
};

// The longest string of the handshake, its NUL not counted.
inline constexpr std::size_t kLongestHandshakeString = 128;

// Reads the handshake however its bytes are split across reads, keeping at
// most one string's bytes at a time.
class RloginHandshakeReader {
 public:
  // Takes the bytes that arrived and returns how many of them belong to the
  // handshake: the rest (after the fourth NUL, or after a refusal) is not
  // looked at and belongs to the session that follows.
  std::size_t Feed(std::string_view bytes);

  // True once the fourth string has ended or the handshake is refused.
  bool Finished() const { return done_ || refusal_.has_value(); }
  // Why the handshake cannot be taken, in a few words for the sysop's log;
  // nothing while it is under way or once it is whole.
  const std::optional<std::string>& refusal() const { return refusal_; }
  // The strings read; whole only once Finished() without a refusal.
  const RloginHandshake& handshake() const { return handshake_; }

 private:
  void EndString();

  int stringsEnded_ = 0;
  std::string current_;
  RloginHandshake handshake_;
  bool done_ = false;
  std::optional<std::string> refusal_;
};

}  // namespace wallnote
