#include "visit/dorinfo_def.h"

#include "platform/number_text.h"
#include "visit/caller_fields.h"

namespace wallnote {
namespace {

constexpr std::size_t kTimeLeftLine = 12;

// The character at a 1-based position, as a one-character text; empty past
// either end.
std::string_view CharAt(std::string_view text, std::size_t position) {
  if (position == 0 || position > text.size()) return {};
  return text.substr(position - 1, 1);
}

// Line 5 reads like "2400 BAUD,N,8,1": the speed ends at the first blank,
// parity and data bits sit two and four places after the first "D".
void ParseSpeedLine(std::string_view speed, Caller& caller) {
  const std::size_t blank = speed.find(' ');
  caller.baudRate = blank == std::string_view::npos ? 0 : Int32Field(speed.substr(0, blank + 1));
  const std::size_t d = speed.find('D');
  if (d == std::string_view::npos) {
    caller.parity = -1;
    caller.dataBits = 0;
    return;
  }
  const std::size_t dPosition = d + 1;  // 1-based
  const std::string_view parityLetter = CharAt(speed, dPosition + 2);
  const std::size_t index =
      parityLetter.empty() ? std::string_view::npos : std::string_view("NOE").find(parityLetter[0]);
  caller.parity = index == std::string_view::npos ? -1 : static_cast<int>(index);
  caller.dataBits = NearestInteger(ReadNumber(CharAt(speed, dPosition + 4)));
}

}  // namespace

int ParsePortLine(std::string_view line) {
  // "COM1 " is port 1: blanks and tabs after the port are not its last
  // character.
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  if (!line.empty() && line[0] == 'C') {
    // Some Linux BBS software writes the caller's socket number here
    // ("COM10"), so every digit at the end counts, not only the last one.
    std::size_t start = line.size();
    while (start > 0 && line[start - 1] >= '0' && line[start - 1] <= '9') --start;
    return Int16Field(line.substr(start));
  }
  return Int16Field(line);
}

Caller ParseDorinfo(const std::vector<std::string>& lines) {
  Caller caller;
  caller.bbsName = TitleCase(UpperCase(lines[0]));
  caller.comPort = ParsePortLine(lines[3]);
  ParseSpeedLine(lines[4], caller);
  caller.callerName = JoinedName(lines[6], lines[7]);
  caller.graphicsMode = ReadNumber(lines[9]);
  caller.securityLevel = Int32Field(lines[10]);
  if (lines.size() >= kTimeLeftLine) {
    caller.timeLeftMinutes = ParseTimeLeftLine(lines[kTimeLeftLine - 1]);
  }
  return caller;
}

}  // namespace wallnote
