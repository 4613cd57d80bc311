#pragma once

// Internet addresses as a sysop writes them in the board's tables (an exact
// address or a CIDR range, IPv4 or IPv6) and as the peer of a connection.

#include <sys/socket.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wallnote {

// One IPv4 or IPv6 address. An IPv4 address is held in the first four bytes;
// an IPv4-mapped IPv6 address (::ffff:a.b.c.d) is always held as the IPv4
// address it carries, so the two spellings of one peer compare equal.
struct NetAddress {
  bool v6 = false;
  std::array<std::uint8_t, 16> bytes{};

  bool operator==(const NetAddress&) const = default;
};

// An address and the number of leading bits that must match: 32 (IPv4) or
// 128 (IPv6) for an exact address.
struct NetRange {
  NetAddress base;
  int prefixLength = 0;
};

// Reads a whole text as one address: dotted IPv4 ("192.168.1.7") or IPv6 in
// any of its standard forms ("2001:db8::1", "::ffff:10.0.0.1"). Anything else
// (blanks, a zone "%eth0", a port, a trailing dot, leading zeros in IPv4)
// gives nothing.
std::optional<NetAddress> ParseNetAddress(std::string_view text);

// Reads a whole text as an exact address or a CIDR range ("10.0.0.0/8",
// "2001:db8::/32"). The prefix is decimal, without a sign or leading zeros,
// and at most 32 for IPv4 and 128 for IPv6; an IPv4-mapped IPv6 range of
// prefix 96 or more is the IPv4 range it covers. Bits of the address past the
// prefix are ignored.
std::optional<NetRange> ParseNetRange(std::string_view text);

// True when peer lies in range. An IPv4 peer never lies in an IPv6 range
// other than a mapped one, nor the other way around.
bool RangeContains(const NetRange& range, const NetAddress& peer);

// The address of a connected socket's peer, or of any socket address; nothing
// for a family other than AF_INET and AF_INET6.
std::optional<NetAddress> NetAddressOf(const sockaddr_storage& address);

// The peer of a connected TCP socket on fd; nothing for anything else (a
// terminal, a pipe, a socketpair, a UNIX or datagram socket).
std::optional<NetAddress> TcpPeer(int fd);

// The address written in its standard short form ("192.168.1.7",
// "2001:db8::1"), as log lines and messages show it.
std::string NetAddressText(const NetAddress& address);

}  // namespace wallnote
