#include "visit/configuration.h"

#include "platform/files.h"
#include "platform/number_text.h"
#include "visit/file_names.h"

namespace wallnote {
namespace {

// The lines a visit cannot do without, and the last line read (the later
// ones are optional).
constexpr std::size_t kNeededLines = 4;
constexpr std::size_t kLinesRead = 7;

std::vector<std::string> ReadLines(std::size_t needed) {
  LineReader reader(kConfigFile, ErrorLocation::kConfigFile);
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < needed; ++i) lines.push_back(reader.Required());
  std::string optional;
  while (lines.size() < kLinesRead && reader.Next(optional)) lines.push_back(optional);
  return lines;
}

}  // namespace

Configuration ParseConfiguration(const std::vector<std::string>& lines) {
  Configuration config;
  const std::size_t count = lines.size();
  if (count >= 2) config.newMessageFile = lines[1];
  if (count >= 3) config.sysopLevel = ReadNumber(lines[2]);
  if (count >= 4) {
    const std::int32_t maxLines = NearestInteger(ReadNumber(lines[3]));
    config.maxLines = maxLines < 0 ? 0 : maxLines;
  }
  if (count >= 5) config.inactivityMinutes = OptionalCount(lines[4], kDefaultInactivityMinutes);
  if (count >= 6) config.versionsKept = OptionalCount(lines[5], kDefaultVersionsKept);
  if (count >= 7) config.saveIntervalMinutes = OptionalCount(lines[6], 0);
  return config;
}

Configuration ReadConfiguration() {
  Configuration config = ParseConfiguration(ReadLines(kNeededLines));
  // The limit on saves is counted from the history; with none kept it could
  // not be kept, and a limit that silently does nothing is worse than none.
  if (config.saveIntervalMinutes > 0 && config.versionsKept == 0) {
    throw FatalError(error_code::kIllegalFunctionCall, ErrorLocation::kSaveLimitWithoutHistory);
  }
  return config;
}

Configuration ReadConfigurationOrDefaults() {
  if (!FileExists(kConfigFile)) return Configuration{};
  return ParseConfiguration(ReadLines(0));
}

}  // namespace wallnote
