/*
 * Reads the configuration file's lines, four required and up to two optional, and turns them into
 * a Configuration by position.
 */
#include "door/configuration.h"

#include "platform/files.h"
#include "platform/number_text.h"
#include "visit/file_names.h"

namespace wallnote {
namespace {

// The optional lines, counted from 1: the inactivity limit, whose 0 turns it
// off, and the versions kept per slot.
constexpr std::size_t kInactivityLine = 5;
// Also the most lines ReadConfiguration takes; anything after them is left unread.
constexpr std::size_t kVersionsLine = 6;

}  // namespace

// Needs at least four lines, as lines[1] to lines[3] are read without a check. The first line is
// not used, and a negative line limit becomes 0.
Configuration ParseConfiguration(const std::vector<std::string>& lines) {
  Configuration config;
  config.newMessageFile = lines[1];
  config.sysopLevel = ReadNumber(lines[2]);
  std::int32_t maxLines = NearestInteger(ReadNumber(lines[3]));
  config.maxLines = maxLines < 0 ? 0 : maxLines;
  if (lines.size() >= kInactivityLine) {
    config.inactivityMinutes = OptionalCount(lines[kInactivityLine - 1], kDefaultInactivityMinutes);
  }
  if (lines.size() >= kVersionsLine) {
    config.versionsKept = OptionalCount(lines[kVersionsLine - 1], kDefaultVersionsKept);
  }
  return config;
}

Configuration ReadConfiguration() {
  LineReader reader(kConfigFile, ErrorLocation::kConfigFile);
  std::vector<std::string> lines;
  for (int i = 0; i < 4; ++i) lines.push_back(reader.Required());
  std::string optional;
  while (lines.size() < kVersionsLine && reader.Next(optional)) lines.push_back(optional);
  return ParseConfiguration(lines);
}

}  // namespace wallnote
