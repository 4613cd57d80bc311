#include "door/rlogin_caller.h"

#include <algorithm>
#include <cmath>

#include "platform/failures.h"
#include "platform/number_text.h"
#include "sysop/activity_log.h"
#include "visit/bbs_table_file.h"
#include "visit/configuration.h"
#include "visit/file_names.h"
#include "visit/rlogin_admission.h"

namespace wallnote {
namespace {

// The speed an RLogin client gives after the terminal type, when it is a
// whole number a Caller can hold; 0 otherwise.
std::int32_t TerminalSpeed(const std::string& speed) {
  if (speed.empty() || speed.size() > 9 ||
      speed.find_first_not_of("0123456789") != std::string::npos) {
    return 0;
  }
  return static_cast<std::int32_t>(std::stol(speed));
}

}  // namespace

std::variant<RloginVisitor, std::string> AdmitRloginVisitor(
    const RloginHandshake& handshake, const NetAddress& peer,
    const std::optional<std::string>& bbsName, Clock& clock) {
  Configuration config;
  try {
    config = ReadConfiguration();
  } catch (const FatalError&) {
    return std::string(kConfigFile) + " cannot be read";
  }
  const auto table = ReadBbsTableFile(config.sysopLevel);
  if (const auto* error = std::get_if<BbsTableError>(&table)) return error->message;
  const auto admitted = AdmitRloginCaller(std::get<BbsTable>(table), handshake, peer);
  if (const auto* refusal = std::get_if<RloginRefusal>(&admitted)) {
    if (refusal->sectionMatched) TryWriteLog(clock, "*** REFUSED: " + refusal->reason);
    return refusal->reason;
  }
  const RloginAdmission& admission = std::get<RloginAdmission>(admitted);
  const BbsSection& section = *admission.section;
  RloginVisitor visitor;
  Caller& caller = visitor.caller;
  caller.callerName = admission.callerName;
  // The visit makes the sysop of whoever reaches wallnote.cfg's sysop level,
  // which no section's level does: the sysops it names get that level.
  caller.securityLevel =
      admission.isSysop
          ? static_cast<std::int32_t>(std::min(std::ceil(config.sysopLevel), 2147483647.0))
          : section.level;
  caller.graphicsMode = 1;
  caller.comPort = 1;
  caller.baudRate = TerminalSpeed(handshake.terminalSpeed);
  caller.dataBits = 8;
  caller.bbsName = bbsName.value_or(section.name);
  caller.timeLeftMinutes = section.minutes;
  caller.handOver = LineHandOver::kRlogin;
  caller.terminalType = handshake.terminalType;
  caller.bbsTag = section.tag;
  caller.peerAddress = peer;
  visitor.charset = section.charset;
  return visitor;
}

}  // namespace wallnote
