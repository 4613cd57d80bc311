#include "visit/door_sys.h"

#include "platform/number_text.h"
#include "visit/caller_fields.h"

namespace wallnote {
namespace {

enum Line : std::size_t {
  kPort = 0,
  kSpeed = 1,
  kCallerAlarm = 8,
  kFullName = 9,
  kLevel = 14,
  kMinutesLeft = 18,
  kGraphics = 19,
};

}  // namespace

bool IsDoorSysPortLine(std::string_view line) {
  line = WithoutBlanksAround(line);
  if (line.size() < 5 || line.substr(0, 3) != "COM" || line.back() != ':') return false;
  for (const char c : line.substr(3, line.size() - 4)) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

Caller ParseDoorSys(const std::vector<std::string>& lines) {
  // Line 9, the caller alarm, is Y or N in every writer's file. A file that
  // leaves out a line before it has its later lines one early: its line 15
  // would be the caller's number of calls, read as the security level.
  const std::string alarm = UpperCase(WithoutBlanksAround(lines[kCallerAlarm]));
  if (alarm != "Y" && alarm != "N") ThrowDropFileError();
  Caller caller;
  caller.bbsName = std::string(kUnnamedBbs);
  // "COM1:" and "COM1" (without its colon) alike: the digits after COM.
  std::string_view port = WithoutBlanksAround(lines[kPort]);
  if (!port.empty() && port.back() == ':') port.remove_suffix(1);
  caller.comPort = port.substr(0, 3) == "COM" ? Int16Field(port.substr(3)) : Int16Field(port);
  ReadSpeedAlone(lines[kSpeed], caller);
  caller.callerName = OneLineName(lines[kFullName]);
  caller.securityLevel = Int32Field(lines[kLevel]);
  caller.timeLeftMinutes = ParseTimeLeftLine(lines[kMinutesLeft]);
  caller.graphicsMode = WithoutBlanksAround(lines[kGraphics]) == "GR" ? 1 : 0;
  return caller;
}

}  // namespace wallnote
