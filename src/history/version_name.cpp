/*
 * Writes and reads the file names of kept versions. Formatting joins the prefix, slot id, padded
 * number and UTC stamp. Parsing takes the same parts off from the left, then formats the result
 * again and accepts the name only when both texts are equal.
 */
#include "history/version_name.h"

#include <cstdio>

#include "platform/clock.h"
#include "visit/slots.h"

namespace wallnote {
namespace {

constexpr std::string_view kPrefix = "wallnote.an";
// Fifteen digits fit in 64 bits, so DigitsValue cannot overflow on a number that passed this
// limit.
constexpr std::size_t kMaxNumberDigits = 15;

// Empty text is refused, and with it a name whose two dots stand side by side.
bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Needs text that passed AllDigits. For 12 it goes from 0 to 1, then 1 * 10 + 2.
std::int64_t DigitsValue(std::string_view digits) {
  std::int64_t value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

}  // namespace

std::string FormatVersionStamp(std::int64_t keptAt) {
  const DateTime utc = UtcDateTime(keptAt);
  char text[48];
  std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02dZ", utc.year, utc.month, utc.day,
                utc.hour, utc.minute, utc.second);
  return text;
}

std::optional<std::int64_t> ParseVersionStamp(std::string_view stamp) {
  // The length is tested first, so that positions 8 and 15 exist when they are read.
  if (stamp.size() != 16 || stamp[8] != 'T' || stamp[15] != 'Z' || !AllDigits(stamp.substr(0, 8)) ||
      !AllDigits(stamp.substr(9, 6))) {
    return std::nullopt;
  }
  DateTime utc;
  utc.year = static_cast<int>(DigitsValue(stamp.substr(0, 4)));
  utc.month = static_cast<int>(DigitsValue(stamp.substr(4, 2)));
  utc.day = static_cast<int>(DigitsValue(stamp.substr(6, 2)));
  utc.hour = static_cast<int>(DigitsValue(stamp.substr(9, 2)));
  utc.minute = static_cast<int>(DigitsValue(stamp.substr(11, 2)));
  utc.second = static_cast<int>(DigitsValue(stamp.substr(13, 2)));
  return UnixTimeOfUtc(utc);
}

std::string FormatVersionName(const VersionName& version) {
  char number[32];
  std::snprintf(number, sizeof number, "%06lld", static_cast<long long>(version.number));
  return std::string(kPrefix) + version.slotId + '.' + number + '.' +
         FormatVersionStamp(version.keptAt);
}

std::optional<VersionName> ParseVersionName(std::string_view name) {
  // wallnote.an<id>.<number>.<YYYYMMDD>T<HHMMSS>Z
  const std::string_view whole = name;
  if (name.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
  name.remove_prefix(kPrefix.size());
  // The size test comes first so that both characters can be read. The id is a single character,
  // and SlotNumber gives 0 for one that names no slot.
  if (name.size() < 2 || SlotNumber(name[0]) == 0 || name[1] != '.') return std::nullopt;
  VersionName version;
  version.slotId = name[0];
  name.remove_prefix(2);
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const std::string_view number = name.substr(0, dot);
  if (!AllDigits(number) || number.size() > kMaxNumberDigits) return std::nullopt;
  version.number = DigitsValue(number);
  const std::optional<std::int64_t> keptAt = ParseVersionStamp(name.substr(dot + 1));
  if (!keptAt) return std::nullopt;
  version.keptAt = *keptAt;
  // Only the name the door writes for it: a stamp that names no real moment
  // (month 99) or a number with a zero too many reads back as another name,
  // and one version must never go by two.
  if (FormatVersionName(version) != whole) return std::nullopt;
  return version;
}

}  // namespace wallnote
