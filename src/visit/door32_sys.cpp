#include "visit/door32_sys.h"

#include "platform/number_text.h"
#include "visit/caller_fields.h"

namespace wallnote {
namespace {

enum Line : std::size_t {
  kCommType = 0,
  kHandle = 1,
  kSpeed = 2,
  kRealName = 5,
  kAlias = 6,
  kLevel = 7,
  kMinutesLeft = 8,
  kEmulation = 9,
};

// Some BBSes write the emulation as a word, most as a number (0 ASCII,
// 1 ANSI, 2 Avatar, 3 RIP, 4 Max Graphics, each of the higher ones able to
// show ANSI).
double Graphics(std::string_view emulation) {
  const std::string word = UpperCase(WithoutBlanksAround(emulation));
  if (word == "ANSI") return 1;
  if (word == "ASCII") return 0;
  return ReadNumber(emulation) >= 1 ? 1 : 0;
}

}  // namespace

Caller ParseDoor32Sys(const std::vector<std::string>& lines) {
  Caller caller;
  caller.bbsName = std::string(kUnnamedBbs);
  const std::string_view commType = WithoutBlanksAround(lines[kCommType]);
  if (commType == "0") {
    caller.handOver = LineHandOver::kStandardIo;
  } else if (commType == "1") {
    caller.handOver = LineHandOver::kSerialHandle;
  } else if (commType == "2") {
    caller.handOver = LineHandOver::kSocketHandle;
  } else {
    ThrowDropFileError();
  }
  // Comm type 0 writes a handle too (0, -1): it names nothing.
  caller.handle = Int32Field(lines[kHandle]);
  // A line that is no local one, should WALLNOTE_LINK name a serial device
  // for it: port 0 would open nothing there.
  if (caller.handOver != LineHandOver::kStandardIo) caller.comPort = 1;
  ReadSpeedAlone(lines[kSpeed], caller);
  const std::string_view alias = WithoutBlanksAround(lines[kAlias]);
  caller.callerName = OneLineName(alias.empty() ? lines[kRealName] : lines[kAlias]);
  caller.securityLevel = Int32Field(lines[kLevel]);
  caller.timeLeftMinutes = ParseTimeLeftLine(lines[kMinutesLeft]);
  caller.graphicsMode = Graphics(lines[kEmulation]);
  return caller;
}

}  // namespace wallnote
