#pragma once

// The door server's caller source: who an accepted RLogin connection is, as
// the Caller record every visit runs with.

#include <optional>
#include <string>
#include <variant>

#include "platform/clock.h"
#include "platform/net_address.h"
#include "visit/bbs_table.h"
#include "visit/caller.h"
#include "visit/rlogin_handshake.h"

namespace wallnote {

struct RloginVisitor {
  Caller caller;
  BbsCharset charset = BbsCharset::kAuto;
};

// Reads wallnote.cfg and wallnote.bbs in the board folder and decides on the
// caller: their record (name "mary [LKS]", the section's level, minutes and
// name, or bbsName when set, the sysop when the section names them, ANSI
// colour, the terminal's speed) or the reason they are refused. A refusal of
// a caller seen to come from one of the table's BBSes is logged as
// "*** REFUSED: " and the reason; any other is not, so that a scanner cannot
// fill the log. Nothing the caller sent is logged or given back but their
// name in the admitted record.
std::variant<RloginVisitor, std::string> AdmitRloginVisitor(
    const RloginHandshake& handshake, const NetAddress& peer,
    const std::optional<std::string>& bbsName, Clock& clock);

}  // namespace wallnote
