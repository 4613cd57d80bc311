#pragma once

// Who an RLogin caller is: the BBS section that sent them and their name,
// from the handshake, the peer's address and wallnote.bbs.

#include <string>
#include <variant>

#include "platform/net_address.h"
#include "visit/bbs_table.h"
#include "visit/rlogin_handshake.h"

namespace wallnote {

// The longest user name a BBS may send, its tag prefix not counted.
inline constexpr std::size_t kLongestRloginUser = 40;

struct RloginAdmission {
  const BbsSection* section = nullptr;
  std::string userName;    // as the BBS sent it, without the tag prefix
  std::string callerName;  // "mary [LKS]": one caller per user and BBS
  bool isSysop = false;    // named in the section's sysops
};

// Why a caller is turned away, in a few words that never hold what the
// caller sent. sectionMatched is set once the caller was seen to come from a
// BBS of the table: only then is the refusal worth a line in wallnote.log.
struct RloginRefusal {
  std::string reason;
  bool sectionMatched = false;
};

// Picks the section and names the caller. A "[TAG]" at the start of the
// user name field of the tag's section picks that section, and the peer
// must be in its "from"; without one, the sections whose "from" holds the
// peer are tried, and where several do, the one whose secret the caller
// sent. A section with a secret needs it in the other user name field. The
// user name, its prefix taken off, must be 1 to 40 bytes with none below 32,
// no 127, "|", "[" or "]".
std::variant<RloginAdmission, RloginRefusal> AdmitRloginCaller(const BbsTable& table,
                                                               const RloginHandshake& handshake,
                                                               const NetAddress& peer);

}  // namespace wallnote
