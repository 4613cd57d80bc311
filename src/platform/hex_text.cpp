/*
 * Turns bytes into hex text, 16 random bytes giving 32 digits.
 */
#include "platform/hex_text.h"

#include <sys/random.h>

#include <cerrno>
#include <vector>

namespace wallnote {

std::string LowerHex(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    // Where char is signed, a high byte would give a negative index into kHex; as unsigned, 0xAF
    // gives a and f.
    const auto b = static_cast<unsigned char>(c);
    text += kHex[b >> 4];
    text += kHex[b & 0xF];
  }
  return text;
}

std::string RandomHexDigits(std::size_t count, ErrorLocation location) {
  std::string bytes(count, '\0');
  std::size_t got = 0;
  while (got < count) {
    // getrandom may return fewer bytes than asked, so got marks where to go on.
    const ssize_t n = ::getrandom(bytes.data() + got, count - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowErrno(location);
    }
    got += static_cast<std::size_t>(n);
  }
  return LowerHex(bytes);
}

}  // namespace wallnote
