#include "door/configuration.h"

#include "history/versions_kept.h"
#include "platform/files.h"
#include "platform/number_text.h"
#include "visit/file_names.h"

namespace wallnote {
namespace {

constexpr std::size_t kInactivityLine = 5;

// "0" turns the limit off while "none" keeps the default, and ReadNumber
// gives 0 for both: only a line that starts with a number counts.
int InactivityMinutes(std::string_view line) {
  if (!StartsWithNumber(line)) return kDefaultInactivityMinutes;
  const std::int32_t minutes = NearestInteger(ReadNumber(line));
  // A negative limit is a slip of the keyboard, not a wish to hold the node
  // for ever: only 0 turns the limit off.
  return minutes < 0 ? kDefaultInactivityMinutes : minutes;
}

}  // namespace

Configuration ParseConfiguration(const std::vector<std::string>& lines) {
  Configuration config;
  config.newMessageFile = lines[1];
  config.sysopLevel = ReadNumber(lines[2]);
  std::int32_t maxLines = NearestInteger(ReadNumber(lines[3]));
  config.maxLines = maxLines < 0 ? 0 : maxLines;
  if (lines.size() >= kInactivityLine) {
    config.inactivityMinutes = InactivityMinutes(lines[kInactivityLine - 1]);
  }
  config.versionsKept =
      ParseVersionsKept(lines.size() > 5 ? std::optional<std::string>(lines[5]) : std::nullopt);
  return config;
}

Configuration ReadConfiguration() {
  LineReader reader(kConfigFile, ErrorLocation::kConfigFile);
  std::vector<std::string> lines;
  for (int i = 0; i < 4; ++i) lines.push_back(reader.Required());
  std::string optional;
  for (int i = 4; i < 6 && reader.Next(optional); ++i) lines.push_back(optional);
  return ParseConfiguration(lines);
}

}  // namespace wallnote
