#pragma once

// wallnote.bbs: the BBSes whose callers the door server lets in, one section
// per BBS:
//
//   [LKS]
//   name = Lakeside BBS
//   from = 127.0.0.1, 192.168.1.0/24
//   secret = sha256:SALT:HEX
//   user = server
//   level = 20
//   sysops = keeper, alex keeper
//   minutes = 60
//   charset = auto
//
// Lines starting with # or ; are comments, blank lines are ignored, and
// blanks around keys and values do not count.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/net_address.h"
#include "visit/hashed_secret.h"

namespace wallnote {

// Which user name of the RLogin handshake names the caller; the other one
// carries the secret.
enum class UserField { kServer, kClient };

// How the callers' terminals speak: code page 437, UTF-8, or found out at
// logon.
enum class BbsCharset { kCp437, kUtf8, kAuto };

inline constexpr int kDefaultBbsLevel = 10;
inline constexpr std::size_t kLongestBbsTag = 8;
inline constexpr int kMostBbsMinutes = 32767;

struct BbsSection {
  std::string tag;   // letters and digits, as written
  std::string name;  // the tag when the section names none
  std::vector<NetRange> from;
  std::optional<HashedSecret> secret;
  UserField user = UserField::kServer;
  int level = kDefaultBbsLevel;
  std::vector<std::string> sysops;
  int minutes = 0;  // 0: no limit of its own
  BbsCharset charset = BbsCharset::kAuto;
};

struct BbsTable {
  std::vector<BbsSection> sections;
};

// What is wrong with a table, naming the line ("line 4: unknown key
// \"colour\""); a table with any fault lets nobody in.
struct BbsTableError {
  std::string message;
};

// True when text is a tag: 1 to 8 letters (A-Z, a-z) and digits.
bool IsBbsTag(std::string_view text);

// Reads the whole table. An unknown key, a line that is not a section, a
// comment or "key = value", a key outside a section or given twice, a value
// that does not read, a section without "from", a tag given twice (in either
// letter case), a level at or above sysopLevel, and two sections whose
// addresses overlap without each having a secret are errors.
std::variant<BbsTable, BbsTableError> ParseBbsTable(std::string_view text, double sysopLevel);

// The section of that tag, in either letter case; nullptr when none.
const BbsSection* FindBbsSection(const BbsTable& table, std::string_view tag);

}  // namespace wallnote
