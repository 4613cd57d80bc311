/*
 * Resolves a host name without a name service: an address written out is taken as it is, and other
 * names are looked up in the hosts file. The first line that names the host wins, whatever the
 * case of the letters.
 */
#include "platform/hosts_file.h"

#include "platform/files.h"
#include "platform/number_text.h"

namespace wallnote {
namespace {

constexpr std::string_view kBlanks = " \t";

// The next blank-separated word of text, taken off its front.
std::string_view NextWord(std::string_view& text) {
  const std::size_t start = text.find_first_not_of(kBlanks);
  if (start == std::string_view::npos) {
    text = {};
    return {};
  }
  text.remove_prefix(start);
  const std::size_t end = std::min(text.find_first_of(kBlanks), text.size());
  const std::string_view word = text.substr(0, end);
  text.remove_prefix(end);
  return word;
}

}  // namespace

std::optional<NetAddress> LookUpHostIn(std::string_view hostsText, std::string_view name) {
  const std::string wanted = UpperCase(name);
  while (!hostsText.empty()) {
    const std::size_t end = std::min(hostsText.find('\n'), hostsText.size());
    std::string_view line = hostsText.substr(0, end);
    // When the last line has no LF, end is the size of the text and end + 1 would be past it.
    hostsText.remove_prefix(std::min(end + 1, hostsText.size()));
    line = line.substr(0, line.find('#'));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const auto address = ParseNetAddress(NextWord(line));
    if (!address) continue;
    // NextWord has already taken the address off line, so only the names after it are compared.
    for (std::string_view word = NextWord(line); !word.empty(); word = NextWord(line)) {
      if (UpperCase(word) == wanted) return address;
    }
  }
  return std::nullopt;
}

std::optional<NetAddress> ResolveHost(const std::string& host) {
  if (const auto address = ParseNetAddress(host)) return address;
  if (host.empty()) return std::nullopt;
  // Some systems make /etc/hosts a link; it is followed.
  const std::optional<std::string> text = ReadSystemTextFile("/etc/hosts");
  return text ? LookUpHostIn(*text, host) : std::nullopt;
}

}  // namespace wallnote
