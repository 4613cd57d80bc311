/*
 * Decides whether a caller is banned by the sysop's ban file. Each line is split into an entry and
 * an optional end date, the entry is sorted into a BBS tag, a network range or a name, and the
 * caller is then held against the list until one ban matches. The keys of tags and names are
 * folded when parsed, and the caller's are folded the same way before comparing.
 */
#include "visit/ban_list.h"

#include <cstdio>

#include "platform/number_text.h"
#include "visit/caller_name.h"
#include "visit/file_names.h"
#include "visit/sysop_text.h"

namespace wallnote {
namespace {

constexpr std::string_view kUntil = " until ";

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

bool IsDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// "[TAG]" with a tag of letters and digits, at most 8 of them.
std::optional<std::string> BbsTagOf(std::string_view entry) {
  // The sizes count both brackets, so 3 to 10 characters leave a tag of 1 to 8.
  if (entry.size() < 3 || entry.size() > 10 || entry.front() != '[' || entry.back() != ']') {
    return std::nullopt;
  }
  const std::string_view tag = entry.substr(1, entry.size() - 2);
  for (const char c : tag) {
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!alnum) return std::nullopt;
  }
  return UpperCase(tag);
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

}  // namespace

std::optional<BanDate> ParseBanDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const std::string_view year = text.substr(0, 4);
  const std::string_view month = text.substr(5, 2);
  const std::string_view day = text.substr(8, 2);
  // Checked before std::stoi, which throws on text without a number and would accept a sign or a
  // leading blank.
  if (!IsDigits(year) || !IsDigits(month) || !IsDigits(day)) return std::nullopt;
  BanDate date{std::stoi(std::string(year)), std::stoi(std::string(month)),
               std::stoi(std::string(day))};
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (date.month < 1 || date.month > 12 || date.day < 1) return std::nullopt;
  // February has 29 days in 2024 and 2000, but 28 in 1900.
  const int days = kDays[date.month - 1] + (date.month == 2 && IsLeapYear(date.year) ? 1 : 0);
  if (date.day > days) return std::nullopt;
  return date;
}

std::string BanDateText(const BanDate& date) {
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

// Returns offsets into the line as given; cutting at '#' drops only the tail, so they stay valid
// for the uncut text. A blank or comment line gives an empty entry.
BanLineParts BanLinePartsOf(std::string_view line) {
  line = line.substr(0, line.find('#'));
  const auto first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t end = line.find_last_not_of(" \t") + 1;
  BanLineParts parts{first, end, end};
  // " until" is looked for in any letter case; what follows it is the date.
  const std::string upper = UpperCase(line.substr(0, end));
  // The last " until " counts, so a name may contain the word. "JOHN DOE until 2025-01-31" gives
  // entryEnd 8 and untilEnd 25. A match before first means the line starts with the word itself,
  // which is then part of the entry.
  if (const auto at = upper.rfind(UpperCase(kUntil)); at != std::string::npos && at >= first) {
    parts.entryEnd = first + Trimmed(line.substr(first, at - first)).size();
  }
  return parts;
}

std::optional<BanEntry> ParseBanLine(std::string_view text) {
  const BanLineParts parts = BanLinePartsOf(text);
  const std::string_view line = text.substr(parts.entryBegin, parts.entryEnd - parts.entryBegin);
  BanEntry entry;
  // The two ends differ only when BanLinePartsOf found an " until ", so the search below finds it
  // again.
  if (parts.untilEnd != parts.entryEnd) {
    // A date that cannot be read keeps the ban: a sysop who meant to end it
    // can see and mend the line, while a ban that silently lapsed would let
    // the caller back in.
    const std::string_view until = text.substr(parts.entryEnd, parts.untilEnd - parts.entryEnd);
    const auto at = UpperCase(until).rfind(UpperCase(kUntil));
    entry.until = ParseBanDate(Trimmed(until.substr(at + kUntil.size())));
  }
  if (line.empty()) return std::nullopt;
  entry.who = std::string(line);
  // The order matters, as a name is what remains: a bracketed text that is no valid tag, and no
  // network range either, becomes a name ban.
  if (const auto tag = BbsTagOf(line)) {
    entry.kind = BanKind::kBbs;
    entry.key = *tag;
  } else if (const auto range = ParseNetRange(line)) {
    entry.kind = BanKind::kAddress;
    entry.range = *range;
  } else {
    entry.kind = BanKind::kName;
    entry.key = FoldedCallerName(line);
  }
  return entry;
}

std::vector<BanEntry> ParseBanList(const std::vector<std::string>& lines) {
  std::vector<BanEntry> bans;
  for (const std::string& line : lines) {
    if (auto entry = ParseBanLine(line)) bans.push_back(std::move(*entry));
  }
  return bans;
}

const BanEntry* FindBan(const std::vector<BanEntry>& bans, const Caller& caller,
                        const BanDate& today) {
  const std::string name = FoldedCallerName(caller.callerName);
  const std::string tag = UpperCase(caller.bbsTag);
  for (const BanEntry& ban : bans) {
    // The end date itself still counts: a ban until 2025-01-31 holds on that day and is passed
    // over from 1 February.
    if (ban.until && *ban.until < today) continue;
    switch (ban.kind) {
      case BanKind::kBbs:
        if (!tag.empty() && ban.key == tag) return &ban;
        break;
      case BanKind::kAddress:
        if (caller.peerAddress && RangeContains(ban.range, *caller.peerAddress)) return &ban;
        break;
      case BanKind::kName:
        // A caller whose folded name is empty matches no name ban.
        if (!name.empty() && ban.key == name) return &ban;
        break;
    }
  }
  return nullptr;
}

BanDate BanDateOf(const DateTime& localTime) {
  return BanDate{localTime.year, localTime.month, localTime.day};
}

std::vector<BanEntry> ReadBanFile() {
  const auto lines = ReadSysopTextFile(kBanFile, ErrorLocation::kModerationFile);
  // When no lines come back the list is empty, and so nobody is banned.
  if (!lines) return {};
  return ParseBanList(*lines);
}

// Reads the file anew at each call, so an edited list counts from the next check.
bool IsBannedNow(const Caller& caller, Clock& clock) {
  const std::vector<BanEntry> bans = ReadBanFile();
  return FindBan(bans, caller, BanDateOf(clock.Now())) != nullptr;
}

}  // namespace wallnote
