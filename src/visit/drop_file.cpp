#include "visit/drop_file.h"

#include <vector>

#include "platform/files.h"
#include "visit/dorinfo_def.h"

namespace wallnote {

Caller ReadDropFile(const std::string& path) {
  LineReader reader(path, ErrorLocation::kDropFile);
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < kDorinfoLines; ++i) lines.push_back(reader.Required());
  std::string line;
  if (reader.Next(line)) lines.push_back(line);
  return ParseDorinfo(lines);
}

}  // namespace wallnote
