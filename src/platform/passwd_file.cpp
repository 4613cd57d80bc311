#include "platform/passwd_file.h"

#include <algorithm>

#include "platform/files.h"

namespace wallnote {
namespace {

// The next colon-separated field of line, taken off its front.
std::string_view NextField(std::string_view& line) {
  const std::size_t end = std::min(line.find(':'), line.size());
  const std::string_view field = line.substr(0, end);
  line.remove_prefix(std::min(end + 1, line.size()));
  return field;
}

// True when text is uid written as a whole number (digits only).
bool NamesUid(std::string_view text, uid_t uid) {
  if (text.empty() || text.size() > 10) return false;
  unsigned long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned long long>(c - '0');
  }
  return value == static_cast<unsigned long long>(uid);
}

}  // namespace

std::optional<std::string> UserNameIn(std::string_view passwdText, uid_t uid) {
  while (!passwdText.empty()) {
    const std::size_t end = std::min(passwdText.find('\n'), passwdText.size());
    std::string_view line = passwdText.substr(0, end);
    passwdText.remove_prefix(std::min(end + 1, passwdText.size()));
    const std::string_view name = NextField(line);
    NextField(line);  // the password field
    if (!name.empty() && NamesUid(NextField(line), uid)) return std::string(name);
  }
  return std::nullopt;
}

std::optional<std::string> UserName(uid_t uid) {
  const std::optional<std::string> text = ReadSystemTextFile("/etc/passwd");
  return text ? UserNameIn(*text, uid) : std::nullopt;
}

}  // namespace wallnote
