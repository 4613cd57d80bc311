/*
 * Checks name lookup in a hosts text held in memory, then the shortcut by which a host already
 * written as an address resolves to itself. The first test touches no file. The second reaches the
 * machine's own /etc/hosts for the name that is not an address.
 */
#include "platform/hosts_file.h"

#include <gtest/gtest.h>

namespace wallnote {
namespace {

TEST(HostsFileTest, FindsTheFirstLineNamingTheHost) {
  const std::string hosts =
      "# The hosts of the BBS network\n"
      "127.0.0.1\tlocalhost\n"
      "::1     localhost ip6-localhost ip6-loopback\n"
      "not-an-address doors\n"
      "192.168.1.5 doors.example.net   Doors # the door server\r\n"
      "192.168.1.6 doors\n"
      "10.0.0.1 #commented\n"
      "2001:db8::7 far";
  struct Case {
    std::string name;
    std::optional<std::string> address;
  };
  const Case cases[] = {
      {"localhost", "127.0.0.1"}, {"ip6-loopback", "::1"},
      {"doors", "192.168.1.5"},   {"DOORS.example.NET", "192.168.1.5"},
      {"far", "2001:db8::7"},     {"commented", std::nullopt},
      {"the", std::nullopt},      {"door", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto address = LookUpHostIn(hosts, c.name);
    ASSERT_EQ(address.has_value(), c.address.has_value()) << c.name;
    if (address) {
      EXPECT_EQ(NetAddressText(*address), *c.address) << c.name;
    }
  }
}

TEST(HostsFileTest, TakesAnAddressAsItIs) {
  EXPECT_EQ(ResolveHost("10.9.8.7"), ParseNetAddress("10.9.8.7"));
  EXPECT_EQ(ResolveHost("::1"), ParseNetAddress("::1"));
  EXPECT_EQ(ResolveHost(""), std::nullopt);
  // Holds as long as the machine's hosts file does not list this name.
  EXPECT_EQ(ResolveHost("no-such-host.invalid"), std::nullopt);
}

}  // namespace
}  // namespace wallnote
