#include "shell/hash_secret.h"

#include <unistd.h>

#include <cerrno>

namespace wallnote {

std::optional<std::string> SecretFromInput(std::string_view input) {
  std::string_view line = input.substr(0, input.find('\n'));
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.empty() || line.size() > kLongestSecret) return std::nullopt;
  return std::string(line);
}

std::string ReadSecretInput(int fd) {
  std::string input;
  // One byte at a time: nothing after the line is taken from a pipe that
  // someone else goes on reading.
  while (input.size() <= kLongestSecret + 1) {
    char c = 0;
    const ssize_t n = ::read(fd, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    input += c;
    if (c == '\n') break;
  }
  return input;
}

}  // namespace wallnote
