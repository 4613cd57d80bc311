#include "platform/net_address.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>

namespace wallnote {
namespace {

constexpr std::array<std::uint8_t, 12> kMappedPrefix = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};

NetAddress FromV6Bytes(const std::uint8_t* bytes) {
  NetAddress address;
  if (std::equal(kMappedPrefix.begin(), kMappedPrefix.end(), bytes)) {
    std::copy(bytes + kMappedPrefix.size(), bytes + 16, address.bytes.begin());
    return address;
  }
  address.v6 = true;
  std::copy(bytes, bytes + 16, address.bytes.begin());
  return address;
}

// Whether the text is written in the IPv6 form, mapped IPv4 addresses
// included: only IPv6 has colons.
bool WrittenAsV6(std::string_view text) { return text.find(':') != std::string_view::npos; }

// A prefix length: decimal digits, no sign, no leading zero, at most limit.
std::optional<int> ParsePrefix(std::string_view text, int limit) {
  if (text.empty() || text.size() > 3) return std::nullopt;
  if (text.size() > 1 && text.front() == '0') return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > limit) return std::nullopt;
  return value;
}

}  // namespace

std::optional<NetAddress> ParseNetAddress(std::string_view text) {
  // inet_pton reads a C string, so a text holding a NUL would be cut short
  // there instead of being refused.
  if (text.empty() || text.size() > INET6_ADDRSTRLEN || text.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  const std::string copy(text);
  if (!WrittenAsV6(text)) {
    in_addr v4{};
    if (inet_pton(AF_INET, copy.c_str(), &v4) != 1) return std::nullopt;
    NetAddress address;
    std::memcpy(address.bytes.data(), &v4, 4);
    return address;
  }
  in6_addr v6{};
  if (inet_pton(AF_INET6, copy.c_str(), &v6) != 1) return std::nullopt;
  return FromV6Bytes(v6.s6_addr);
}

std::optional<NetRange> ParseNetRange(std::string_view text) {
  const std::size_t slash = text.find('/');
  const auto address = ParseNetAddress(text.substr(0, slash));
  if (!address) return std::nullopt;
  const bool writtenAsV6 = WrittenAsV6(text.substr(0, slash));
  const int limit = writtenAsV6 ? 128 : 32;
  if (slash == std::string_view::npos) return NetRange{*address, address->v6 ? 128 : 32};
  const auto prefix = ParsePrefix(text.substr(slash + 1), limit);
  if (!prefix) return std::nullopt;
  if (writtenAsV6 && !address->v6) {
    // A mapped range: its first 96 bits are the mapping itself. A shorter
    // prefix reaches into ordinary IPv6 addresses, which a mapped form
    // cannot say, so it is refused rather than guessed.
    if (*prefix < 96) return std::nullopt;
    return NetRange{*address, *prefix - 96};
  }
  return NetRange{*address, *prefix};
}

bool RangeContains(const NetRange& range, const NetAddress& peer) {
  if (range.base.v6 != peer.v6) return false;
  int bits = range.prefixLength;
  for (std::size_t i = 0; bits > 0; ++i, bits -= 8) {
    const int mask = bits >= 8 ? 0xff : (0xff << (8 - bits)) & 0xff;
    if ((range.base.bytes[i] & mask) != (peer.bytes[i] & mask)) return false;
  }
  return true;
}

std::optional<NetAddress> NetAddressOf(const sockaddr_storage& address) {
  if (address.ss_family == AF_INET) {
    sockaddr_in v4{};
    std::memcpy(&v4, &address, sizeof v4);
    NetAddress result;
    std::memcpy(result.bytes.data(), &v4.sin_addr, 4);
    return result;
  }
  if (address.ss_family == AF_INET6) {
    sockaddr_in6 v6{};
    std::memcpy(&v6, &address, sizeof v6);
    return FromV6Bytes(v6.sin6_addr.s6_addr);
  }
  return std::nullopt;
}

std::string NetAddressText(const NetAddress& address) {
  char text[INET6_ADDRSTRLEN] = {};
  inet_ntop(address.v6 ? AF_INET6 : AF_INET, address.bytes.data(), text, sizeof text);
  return text;
}

std::optional<NetAddress> TcpPeer(int fd) {
  int type = 0;
  socklen_t typeSize = sizeof type;
  if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &typeSize) != 0 || type != SOCK_STREAM) {
    return std::nullopt;
  }
  sockaddr_storage peer{};
  socklen_t peerSize = sizeof peer;
  if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0) return std::nullopt;
  return NetAddressOf(peer);
}

}  // namespace wallnote
