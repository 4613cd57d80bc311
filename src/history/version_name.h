#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wallnote {

// One kept version of a slot's message file, as its name in history/ tells:
// the slot id, the version's number and the moment it was kept (seconds since
// 1970 UTC), for example wallnote.an5.000012.20261222T095302Z.
struct VersionName {
  char slotId = '0';
  std::int64_t number = 0;
  std::int64_t keptAt = 0;
};

// The highest number a version's name can hold (15 digits): a slot whose
// versions have reached it keeps no more.
inline constexpr std::int64_t kMostVersionNumber = 999'999'999'999'999;

// The file name of a version; numbers below a million are padded to six
// digits so that a listing sorts them.
std::string FormatVersionName(const VersionName& version);

// The moment a version was kept as its name writes it: YYYYMMDDTHHMMSSZ in
// UTC, 16 characters.
std::string FormatVersionStamp(std::int64_t keptAt);

// The moment a stamp of that form names, or nothing for any other text.
std::optional<std::int64_t> ParseVersionStamp(std::string_view stamp);

// The version a file name in history/ names, or nothing for any other name
// (temporary files, a sysop's notes, and any name that is not exactly what
// FormatVersionName writes for the version it seems to name).
std::optional<VersionName> ParseVersionName(std::string_view name);

}  // namespace wallnote
