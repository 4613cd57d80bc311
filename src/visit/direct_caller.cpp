#include "visit/direct_caller.h"

#include <string_view>

#include "visit/caller_fields.h"

namespace wallnote {
namespace {

constexpr std::string_view kDefaultName = "Guest";

bool IsDigits(const std::optional<std::string>& text) {
  return text && !text->empty() && text->find_first_not_of("0123456789") == std::string::npos;
}

// A setting that is set and not empty.
bool IsGiven(const std::optional<std::string>& text) { return text && !text->empty(); }

}  // namespace

Caller DirectCaller(const DirectSettings& settings) {
  std::string name;
  for (const char c : IsGiven(settings.name) ? *settings.name : std::string(kDefaultName)) {
    if (c != '\r' && c != '\n') name += c;
  }
  const std::size_t blank = name.find(' ');
  const std::string_view first = std::string_view(name).substr(0, blank);
  const std::string_view last =
      blank == std::string::npos ? std::string_view() : std::string_view(name).substr(blank + 1);
  if (first.size() > kLongestDropFileLine || last.size() > kLongestDropFileLine) {
    ThrowDropFileError();
  }
  Caller caller;
  caller.callerName = JoinedName(first, last);
  caller.securityLevel = IsDigits(settings.level) ? Int32Field(*settings.level) : 0;
  caller.timeLeftMinutes = IsDigits(settings.minutes) ? ParseTimeLeftLine(*settings.minutes) : 0;
  caller.graphicsMode = 1;
  caller.comPort = 1;
  caller.baudRate = 38400;
  caller.parity = 0;
  caller.dataBits = 8;
  caller.bbsName = "Wallnote";
  caller.handOver = LineHandOver::kStandardIo;
  return caller;
}

std::optional<std::string> DirectBbsName(const std::optional<std::string>& bbsNameSetting,
                                         const DirectSettings& settings) {
  if (IsGiven(bbsNameSetting)) return bbsNameSetting;
  if (IsGiven(settings.bbsName)) return settings.bbsName;
  return bbsNameSetting;
}

}  // namespace wallnote
