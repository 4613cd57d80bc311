/*
 * Builds the Caller record from the sysop's settings for a caller who has no drop file.
 * DirectCaller puts the name on one line, checks the length of its parts, and passes name, level
 * and minutes through the shared field rules; the line's own values are fixed. DirectBbsName
 * separately picks the setting that names the BBS.
 */
#include "visit/direct_caller.h"

#include <algorithm>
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
  const std::string name = OnOneLine(IsGiven(settings.name) ? *settings.name : kDefaultName);
  // The name stands for DORINFO's two lines, each held to a drop file's
  // longest line.
  const std::size_t blank = name.find(' ');
  // Without a blank, npos exceeds the size and the whole name is the first part: "Cher" gives 4
  // and 0, "Ann Lee" 3 and 3.
  const std::size_t firstSize = std::min(blank, name.size());
  const std::size_t lastSize = blank == std::string::npos ? 0 : name.size() - blank - 1;
  if (firstSize > kLongestDropFileLine || lastSize > kLongestDropFileLine) ThrowDropFileError();
  Caller caller;
  caller.callerName = OneLineName(name);
  // Digits alone can still overflow: "2147483648" is fatal here, while minutes over 32766 just
  // become 0.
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
  // Neither is given, so an empty setting stays empty and an unset one unset.
  return bbsNameSetting;
}

}  // namespace wallnote
