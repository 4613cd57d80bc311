/*
 * Checks the path an address takes from text or socket to a yes or no answer: parsing one address,
 * parsing a range, matching a peer against a range, and reading a peer out of a socket address.
 * The first three tests walk tables of cases, and the last builds its socket addresses by hand, so
 * no connection is opened. IPv4-mapped IPv6 input appears in each test, because it has to end up
 * as plain IPv4 by every route.
 */
#include "platform/net_address.h"

#include <gtest/gtest.h>
#include <netinet/in.h>

#include <cstring>

namespace wallnote {
namespace {

TEST(NetAddressTest, ParsesWholeAddressesOnly) {
  struct Case {
    std::string text;
    std::optional<std::string> standardForm;
  };
  // In "::FFFF:0a01:0203" the last two groups are the bytes 0a 01 02 03, hence 10.1.2.3. The row
  // with a NUL gives its length, 10, since a plain literal would end at the NUL and become a valid
  // address.
  const Case cases[] = {
      {"127.0.0.1", "127.0.0.1"},
      {"0.0.0.0", "0.0.0.0"},
      {"255.255.255.255", "255.255.255.255"},
      {"2001:db8::1", "2001:db8::1"},
      {"2001:DB8:0:0:0:0:0:1", "2001:db8::1"},
      {"::1", "::1"},
      {"::", "::"},
      // A mapped address is the IPv4 address it carries.
      {"::ffff:10.1.2.3", "10.1.2.3"},
      {"::FFFF:0a01:0203", "10.1.2.3"},
      {"", std::nullopt},
      {" 127.0.0.1", std::nullopt},
      {"127.0.0.1 ", std::nullopt},
      {"127.0.0.1.", std::nullopt},
      {"127.0.0", std::nullopt},
      {"127.0.0.256", std::nullopt},
      {"127.0.0.01", std::nullopt},
      {"127.0.0.1:23", std::nullopt},
      {"0x7f.0.0.1", std::nullopt},
      {"2130706433", std::nullopt},
      {"fe80::1%eth0", std::nullopt},
      {"[::1]", std::nullopt},
      {"1:2:3:4:5:6:7:8:9", std::nullopt},
      {"::1::", std::nullopt},
      {"localhost", std::nullopt},
      {std::string("127.0.0.1\0", 10), std::nullopt},
      {std::string(100, '1'), std::nullopt},
  };
  for (const Case& c : cases) {
    const auto address = ParseNetAddress(c.text);
    // Stops the test on a mismatch, so the expected text below is read only when there is one.
    ASSERT_EQ(address.has_value(), c.standardForm.has_value()) << c.text;
    if (address) {
      EXPECT_EQ(NetAddressText(*address), *c.standardForm) << c.text;
    }
  }
}

TEST(NetAddressTest, ParsesWholeRangesOnly) {
  struct Case {
    std::string text;
    bool parses;
    // Compared only when the range parses; refused rows hold 0 as a filler.
    int prefixLength;
  };
  // A mapped prefix counts the 96 bits of the mapping, so /112 becomes 112 - 96 = 16, while /95
  // would reach outside the mapping and is refused.
  const Case cases[] = {
      {"192.168.1.0/24", true, 24},
      {"192.168.1.7", true, 32},
      {"0.0.0.0/0", true, 0},
      {"10.0.0.0/32", true, 32},
      {"2001:db8::/32", true, 32},
      {"2001:db8::1", true, 128},
      {"::/0", true, 0},
      {"::1/128", true, 128},
      // A mapped range is the IPv4 range it covers.
      {"::ffff:192.168.0.0/112", true, 16},
      {"::ffff:192.168.1.9", true, 32},
      {"::ffff:192.168.0.0/95", false, 0},
      {"10.0.0.0/33", false, 0},
      {"2001:db8::/129", false, 0},
      {"10.0.0.0/", false, 0},
      {"10.0.0.0/08", false, 0},
      {"10.0.0.0/+8", false, 0},
      {"10.0.0.0/-1", false, 0},
      {"10.0.0.0/8/8", false, 0},
      {"10.0.0.0/8 ", false, 0},
      {"10.0.0.0 /8", false, 0},
      {"/8", false, 0},
      {"10.0.0.0/1000", false, 0},
      {"10.0.0.0/255.0.0.0", false, 0},
  };
  for (const Case& c : cases) {
    const auto range = ParseNetRange(c.text);
    ASSERT_EQ(range.has_value(), c.parses) << c.text;
    if (range) {
      EXPECT_EQ(range->prefixLength, c.prefixLength) << c.text;
    }
  }
}

TEST(NetAddressTest, MatchesPeersAgainstRanges) {
  struct Case {
    std::string range;
    std::string peer;
    bool contains;
  };
  const Case cases[] = {
      {"127.0.0.1", "127.0.0.1", true},
      {"127.0.0.1", "127.0.0.2", false},
      {"192.168.1.0/24", "192.168.1.255", true},
      {"192.168.1.0/24", "192.168.2.0", false},
      {"192.168.1.77/24", "192.168.1.3", true},
      {"10.0.0.0/9", "10.127.255.255", true},
      {"10.0.0.0/9", "10.128.0.0", false},
      {"0.0.0.0/0", "203.0.113.9", true},
      {"2001:db8::/32", "2001:db8:ffff::1", true},
      {"2001:db8::/32", "2001:db9::1", false},
      {"2001:db8::/33", "2001:db8:8000::", false},
      {"::1", "::1", true},
      // A mapped peer is matched as the IPv4 address it carries, both ways.
      {"127.0.0.1", "::ffff:127.0.0.1", true},
      {"::ffff:127.0.0.1", "127.0.0.1", true},
      {"192.168.0.0/16", "::ffff:192.168.4.4", true},
      // IPv6 ranges never take IPv4 peers, nor the other way.
      {"::/0", "127.0.0.1", false},
      {"0.0.0.0/0", "::1", false},
      {"::1", "0.0.0.1", false},
  };
  for (const Case& c : cases) {
    const auto range = ParseNetRange(c.range);
    const auto peer = ParseNetAddress(c.peer);
    // Both must have parsed before they are dereferenced; a mistyped row fails here with its
    // texts.
    ASSERT_TRUE(range && peer) << c.range << " " << c.peer;
    EXPECT_EQ(RangeContains(*range, *peer), c.contains) << c.range << " " << c.peer;
  }
}

TEST(NetAddressTest, ReadsSocketPeers) {
  sockaddr_storage storage{};
  sockaddr_in v4{};
  v4.sin_family = AF_INET;
  // The address has to be in network byte order, 7f 00 00 01 in memory, as NetAddressOf copies the
  // four bytes unchanged.
  v4.sin_addr.s_addr = htonl(0x7f000001);
  std::memcpy(&storage, &v4, sizeof v4);
  EXPECT_EQ(NetAddressOf(storage), ParseNetAddress("127.0.0.1"));

  sockaddr_in6 v6{};
  v6.sin6_family = AF_INET6;
  const std::uint8_t mapped[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 192, 0, 2, 1};
  std::memcpy(v6.sin6_addr.s6_addr, mapped, 16);
  // Cleared before each reuse so that no bytes of the previous address remain.
  storage = {};
  std::memcpy(&storage, &v6, sizeof v6);
  EXPECT_EQ(NetAddressOf(storage), ParseNetAddress("192.0.2.1"));

  // Only the address changes; the family set above still applies.
  v6.sin6_addr = in6addr_loopback;
  storage = {};
  std::memcpy(&storage, &v6, sizeof v6);
  EXPECT_EQ(NetAddressOf(storage), ParseNetAddress("::1"));

  storage = {};
  storage.ss_family = AF_UNIX;
  EXPECT_EQ(NetAddressOf(storage), std::nullopt);
}

}  // namespace
}  // namespace wallnote
