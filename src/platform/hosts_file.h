#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/net_address.h"

namespace wallnote {

// The address of a host name in the text of a hosts file: the first line
// naming it (its canonical name or an alias, in either letter case) whose
// address reads. "#" starts a comment.
std::optional<NetAddress> LookUpHostIn(std::string_view hostsText, std::string_view name);

// The address of host: host itself when it is an address, else its line in
// /etc/hosts, read directly, since a static program has no name service
// switch to ask. Nothing when neither gives one.
std::optional<NetAddress> ResolveHost(const std::string& host);

}  // namespace wallnote
