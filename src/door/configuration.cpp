#include "door/configuration.h"

#include "platform/files.h"
#include "platform/number_text.h"
#include "visit/file_names.h"

namespace wallnote {

Configuration ParseConfiguration(const std::vector<std::string>& lines) {
  Configuration config;
  config.newMessageFile = lines[1];
  config.sysopLevel = ReadNumber(lines[2]);
  std::int32_t maxLines = NearestInteger(ReadNumber(lines[3]));
  config.maxLines = maxLines < 0 ? 0 : maxLines;
  return config;
}

Configuration ReadConfiguration() {
  LineReader reader(kConfigFile, ErrorLocation::kConfigFile);
  std::vector<std::string> lines;
  for (int i = 0; i < 4; ++i) lines.push_back(reader.Required());
  return ParseConfiguration(lines);
}

}  // namespace wallnote
