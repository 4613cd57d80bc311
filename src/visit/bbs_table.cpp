/*
 * Turns the text of a BBS table into sections, or into the first fault found. ParseBbsTable walks
 * the lines once: a header in brackets appends a section, and the settings below it go through
 * ReadSetting into the section appended last. Only when every line has been read does
 * CheckWholeTable compare the sections with each other. A fault at either stage returns an error
 * in place of the table, so a caller never gets part of one.
 */
#include "visit/bbs_table.h"

#include <set>

#include "platform/number_text.h"

namespace wallnote {
namespace {

// A carriage return is not among these, so ParseBbsTable has to drop it before it trims a line.
constexpr std::string_view kBlanks = " \t";

// The result is a view into text and lives no longer than the bytes behind it.
std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

// The items of a comma-separated list, each trimmed; nothing when an item
// is empty.
std::optional<std::vector<std::string_view>> ListItems(std::string_view value) {
  std::vector<std::string_view> items;
  while (true) {
    const std::size_t comma = value.find(',');
    const std::string_view item = Trimmed(value.substr(0, comma));
    if (item.empty()) return std::nullopt;
    items.push_back(item);
    if (comma == std::string_view::npos) return items;
    value.remove_prefix(comma + 1);
  }
}

// A whole number of digits only, no sign, within [0, most].
std::optional<int> WholeNumber(std::string_view text, int most) {
  // Nine digits give at most 999999999, which fits an int of 32 bits, so the sum below cannot
  // overflow. Leading zeros count towards the nine.
  if (text.empty() || text.size() > 9) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > most) return std::nullopt;
  return value;
}

bool RangesOverlap(const NetRange& a, const NetRange& b) {
  const NetRange& wider = a.prefixLength <= b.prefixLength ? a : b;
  const NetRange& narrower = a.prefixLength <= b.prefixLength ? b : a;
  return RangeContains(wider, narrower.base);
}

bool SectionsOverlap(const BbsSection& a, const BbsSection& b) {
  for (const NetRange& x : a.from) {
    for (const NetRange& y : b.from) {
      if (RangesOverlap(x, y)) return true;
    }
  }
  return false;
}

// Reads one "key = value" into the section; the error's text without the
// line number, or nothing when it reads.
std::optional<std::string> ReadSetting(BbsSection& section, std::string_view key,
                                       std::string_view value, double sysopLevel) {
  const std::string bad = "the value of \"" + std::string(key) + "\" does not read";
  // Keys and fixed words are compared exactly, so "Name" is an unknown key and "UTF-8" a bad
  // charset.
  if (key == "name") {
    if (value.empty()) return bad;
    section.name = value;
  } else if (key == "from") {
    const auto items = ListItems(value);
    if (!items) return bad;
    for (const std::string_view item : *items) {
      const auto range = ParseNetRange(item);
      if (!range) return "\"" + std::string(item) + "\" is not an address or a range";
      section.from.push_back(*range);
    }
  } else if (key == "secret") {
    section.secret = ParseHashedSecret(value);
    if (!section.secret) return "the secret is not of the form sha256:SALT:HEX";
  } else if (key == "user") {
    if (value == "server") {
      section.user = UserField::kServer;
    } else if (value == "client") {
      section.user = UserField::kClient;
    } else {
      return bad;
    }
  } else if (key == "level") {
    // The nine digits that WholeNumber takes stay below 1 << 30, so the bound that matters is the
    // sysop level below: with 100, level 99 reads and 100 is refused.
    const auto level = WholeNumber(value, 1 << 30);
    if (!level) return bad;
    if (*level >= sysopLevel) return "the level is at or above the sysop level of wallnote.cfg";
    section.level = *level;
  } else if (key == "sysops") {
    const auto items = ListItems(value);
    if (!items) return bad;
    for (const std::string_view item : *items) section.sysops.emplace_back(item);
  } else if (key == "minutes") {
    // 0 is accepted and means the same as leaving the key out.
    const auto minutes = WholeNumber(value, kMostBbsMinutes);
    if (!minutes) return bad;
    section.minutes = *minutes;
  } else if (key == "charset") {
    if (value == "cp437") {
      section.charset = BbsCharset::kCp437;
    } else if (value == "utf-8") {
      section.charset = BbsCharset::kUtf8;
    } else if (value == "auto") {
      section.charset = BbsCharset::kAuto;
    } else {
      return bad;
    }
  } else {
    return "unknown key \"" + std::string(key) + "\"";
  }
  return std::nullopt;
}

// These rules need the finished table, since "from" may stand anywhere in its section and an
// overlap takes two sections. The messages therefore name tags, not a line.
std::optional<std::string> CheckWholeTable(const BbsTable& table) {
  for (const BbsSection& section : table.sections) {
    if (section.from.empty()) return "section [" + section.tag + "] has no \"from\"";
  }
  for (std::size_t i = 0; i < table.sections.size(); ++i) {
    // Starting at i + 1 looks at each pair once and never sets a section against itself.
    for (std::size_t j = i + 1; j < table.sections.size(); ++j) {
      const BbsSection& a = table.sections[i];
      const BbsSection& b = table.sections[j];
      // A shared address alone cannot tell the two BBSes apart.
      if (SectionsOverlap(a, b) && (!a.secret || !b.secret)) {
        return "sections [" + a.tag + "] and [" + b.tag +
               "] share an address and not both have a secret";
      }
    }
  }
  return std::nullopt;
}

}  // namespace

bool IsBbsTag(std::string_view text) {
  if (text.empty() || text.size() > kLongestBbsTag) return false;
  for (const char c : text) {
    const char upper = ToUpper(c);
    if (!((upper >= 'A' && upper <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

std::variant<BbsTable, BbsTableError> ParseBbsTable(std::string_view text, double sysopLevel) {
  BbsTable table;
  // Tags are kept in upper case for the whole file, while keys holds just those of the current
  // section.
  std::set<std::string> tags;
  std::set<std::string> keys;
  int lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Without the test for npos, end + 1 would wrap to 0 on a last line without a newline, and the
    // loop would never finish.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = Trimmed(line);
    const auto error = [&](const std::string& what) {
      return BbsTableError{"line " + std::to_string(lineNumber) + ": " + what};
    };
    // Only the first character makes a comment; a "#" after a value stays part of that value.
    if (line.empty() || line.front() == '#' || line.front() == ';') continue;
    if (line.front() == '[') {
      // A lone "[" fails the first test, so the length size() - 2 is never computed from a single
      // character.
      if (line.back() != ']' || !IsBbsTag(line.substr(1, line.size() - 2))) {
        return error("a section name is a tag of 1 to 8 letters and digits in brackets");
      }
      const std::string tag(line.substr(1, line.size() - 2));
      if (!tags.insert(UpperCase(tag)).second) return error("section [" + tag + "] given twice");
      BbsSection section;
      section.tag = tag;
      // Stands until a "name" setting replaces it.
      section.name = tag;
      table.sections.push_back(std::move(section));
      keys.clear();
      continue;
    }
    // The first "=" splits the line, so a value may hold more of them.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return error("not a section, a comment or key = value");
    const std::string_view key = Trimmed(line.substr(0, equals));
    const std::string_view value = Trimmed(line.substr(equals + 1));
    // Has to come before ReadSetting is called, because back() on an empty vector is undefined.
    if (table.sections.empty()) return error("\"" + std::string(key) + "\" before any section");
    if (!keys.insert(std::string(key)).second) {
      return error("\"" + std::string(key) + "\" given twice in one section");
    }
    if (auto wrong = ReadSetting(table.sections.back(), key, value, sysopLevel)) {
      return error(*wrong);
    }
  }
  if (auto wrong = CheckWholeTable(table)) return BbsTableError{*wrong};
  return table;
}

// The pointer leads into table.sections and holds only while the table lives and its sections stay
// in place. In a parsed table at most one section can match, as tags that differ only in case are
// refused.
const BbsSection* FindBbsSection(const BbsTable& table, std::string_view tag) {
  const std::string wanted = UpperCase(tag);
  for (const BbsSection& section : table.sections) {
    if (UpperCase(section.tag) == wanted) return &section;
  }
  return nullptr;
}

}  // namespace wallnote
