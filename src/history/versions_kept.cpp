/*
 * Finds how many versions to keep per slot, with the default for a file or line that is missing.
 */
#include "history/versions_kept.h"

#include "platform/files.h"
#include "platform/number_text.h"
#include "visit/configuration.h"
#include "visit/file_names.h"

namespace wallnote {
namespace {

constexpr int kVersionsLine = 6;

}  // namespace

int ParseVersionsKept(const std::optional<std::string>& line) {
  return line ? OptionalCount(*line, kDefaultVersionsKept) : kDefaultVersionsKept;
}

int ReadVersionsKept() {
  if (!FileExists(kConfigFile)) return kDefaultVersionsKept;
  LineReader reader(kConfigFile, ErrorLocation::kConfigFile);
  std::string line;
  // Each pass overwrites the line, so the sixth leaves the wanted one; a shorter file returns from
  // inside the loop.
  for (int i = 1; i <= kVersionsLine; ++i) {
    if (!reader.Next(line)) return kDefaultVersionsKept;
  }
  return ParseVersionsKept(line);
}

}  // namespace wallnote
