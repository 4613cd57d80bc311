#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/clock.h"
#include "platform/net_address.h"
#include "visit/caller.h"

namespace wallnote {

enum class BanKind {
  kBbs,      // "[TAG]": every caller of that BBS on the door server
  kAddress,  // an address or CIDR range: every caller on a socket from there
  kName,     // a caller's name as the door knows it ("mary [LKS]")
};

struct BanDate {
  int year = 0;
  int month = 0;
  int day = 0;
  bool operator<(const BanDate& other) const {
    return std::tie(year, month, day) < std::tie(other.year, other.month, other.day);
  }
};

// One entry of wallnote.ban.
struct BanEntry {
  BanKind kind = BanKind::kName;
  std::string who;  // the entry as written, without its date and comment
  std::string key;  // the upper-case tag, or the folded name
  NetRange range;
  std::optional<BanDate> until;  // the last day the ban holds
};

// Reads "YYYY-MM-DD" whole as a date that exists.
std::optional<BanDate> ParseBanDate(std::string_view text);

// Where the parts of one line of wallnote.ban lie, as ParseBanLine reads it:
// the entry runs from entryBegin to entryEnd, its " until" part (when it has
// one) from entryEnd to untilEnd, and blanks and a comment may follow. Only
// ASCII bytes mark the parts, so the places hold in the file's own bytes,
// UTF-8 or code page 437. An empty entry when the line has none.
struct BanLineParts {
  std::size_t entryBegin = 0;
  std::size_t entryEnd = 0;
  std::size_t untilEnd = 0;
};
BanLineParts BanLinePartsOf(std::string_view line);

// A date as wallnote.ban writes it: "YYYY-MM-DD".
std::string BanDateText(const BanDate& date);

// One line of wallnote.ban: "#" starts a comment; an entry may end with
// " until YYYY-MM-DD" (a date that cannot be read leaves the ban without an
// end). Nothing for a line with no entry.
std::optional<BanEntry> ParseBanLine(std::string_view line);

// Every entry of the file's lines.
std::vector<BanEntry> ParseBanList(const std::vector<std::string>& lines);

// The entry that bans the caller on the given local date, if any: their
// BBS's tag, the address they connect from, or their name, compared as User
// rights compare names. A ban holds to the end of its "until" day.
const BanEntry* FindBan(const std::vector<BanEntry>& bans, const Caller& caller,
                        const BanDate& today);

// The day of a local date and time, as ban dates are counted.
BanDate BanDateOf(const DateTime& localTime);

// wallnote.ban in the board folder by the sysop's text-file rule; no entries
// when there is no such file. A file that cannot be read throws FatalError.
std::vector<BanEntry> ReadBanFile();

// True when the caller is banned now, by wallnote.ban as it is now.
bool IsBannedNow(const Caller& caller, Clock& clock);

}  // namespace wallnote
