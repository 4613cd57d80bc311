#include "door/drop_file.h"

#include "platform/failures.h"
#include "platform/files.h"
#include "platform/number_text.h"

namespace wallnote {
namespace {

constexpr int kDropFileLines = 11;
constexpr std::size_t kTimeLeftLine = 12;

// 32767 and more is how BBSes write "no limit"; 0 and below is a caller whose
// time ran out or a BBS that keeps no count, and neither may end a visit at
// its first key.
constexpr int kMostMinutesLeft = 32766;

constexpr double kInt16Min = -32768, kInt16Max = 32767;
constexpr double kInt32Min = -2147483648.0, kInt32Max = 2147483647.0;

// A number too large for its field is the fatal "overflow": a level of
// 99999999999 must never make a caller the sysop.
std::int32_t FieldValue(double value, double low, double high) {
  if (!FitsInteger(value, low, high)) {
    throw FatalError(error_code::kOverflow, ErrorLocation::kDropFile);
  }
  return NearestInteger(value);
}

std::string TrimTrailingBlanks(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The character at a 1-based position, as a one-character text; empty past
// either end.
std::string_view CharAt(std::string_view text, std::size_t position) {
  if (position == 0 || position > text.size()) return {};
  return text.substr(position - 1, 1);
}

}  // namespace

std::string TitleCase(std::string_view text) {
  if (text.empty()) return {};
  std::string result(1, text[0]);
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (text[i] == ' ') {
      // A blank keeps the character after it as it is: the first letter of
      // each word stays upper case.
      result += ' ';
      if (i + 1 < text.size()) result += text[++i];
    } else {
      result += ToLower(text[i]);
    }
  }
  constexpr std::string_view kBbs = " Bbs";
  if (result.size() >= kBbs.size() &&
      result.compare(result.size() - kBbs.size(), kBbs.size(), kBbs) == 0) {
    result.replace(result.size() - 2, 2, "BS");
  }
  return result;
}

int ParsePortLine(std::string_view line) {
  // "COM1 " is port 1: blanks and tabs after the port are not its last
  // character.
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  if (!line.empty() && line[0] == 'C') {
    // Some Linux BBS software writes the caller's socket number here
    // ("COM10"), so every digit at the end counts, not only the last one.
    std::size_t start = line.size();
    while (start > 0 && line[start - 1] >= '0' && line[start - 1] <= '9') --start;
    return FieldValue(ReadNumber(line.substr(start)), kInt16Min, kInt16Max);
  }
  return FieldValue(ReadNumber(line), kInt16Min, kInt16Max);
}

int ParseTimeLeftLine(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos) return 0;
  const std::size_t last = line.find_last_not_of(" \t");
  const std::string_view digits = line.substr(first, last - first + 1);
  // Only the whole line as a number counts: one BBS writes the caller's city
  // here, and "29 Palms" is not 29 minutes.
  int minutes = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    minutes = minutes * 10 + (c - '0');
    if (minutes > kMostMinutesLeft) return 0;
  }
  return minutes;
}

Caller ParseDropFile(const std::vector<std::string>& lines) {
  Caller caller;
  caller.bbsName = TitleCase(UpperCase(lines[0]));
  caller.comPort = ParsePortLine(lines[3]);

  // Line 5 reads like "2400 BAUD,N,8,1": the speed ends at the first blank,
  // parity and data bits sit two and four places after the first "D".
  const std::string& speed = lines[4];
  std::size_t blank = speed.find(' ');
  caller.baudRate = blank == std::string::npos
                        ? 0
                        : FieldValue(ReadNumber(speed.substr(0, blank + 1)), kInt32Min, kInt32Max);
  std::size_t d = speed.find('D');
  if (d == std::string::npos) {
    caller.parity = -1;
    caller.dataBits = 0;
  } else {
    std::size_t dPosition = d + 1;  // 1-based
    std::string_view parityLetter = CharAt(speed, dPosition + 2);
    std::size_t index =
        parityLetter.empty() ? std::string::npos : std::string_view("NOE").find(parityLetter[0]);
    caller.parity = index == std::string::npos ? -1 : static_cast<int>(index);
    caller.dataBits = NearestInteger(ReadNumber(CharAt(speed, dPosition + 4)));
  }

  caller.callerName = TrimTrailingBlanks(lines[6] + " " + lines[7]);
  caller.graphicsMode = ReadNumber(lines[9]);
  caller.securityLevel = FieldValue(ReadNumber(lines[10]), kInt32Min, kInt32Max);
  if (lines.size() >= kTimeLeftLine) {
    caller.timeLeftMinutes = ParseTimeLeftLine(lines[kTimeLeftLine - 1]);
  }
  return caller;
}

Caller ReadDropFile(const std::string& path) {
  LineReader reader(path, ErrorLocation::kDropFile);
  std::vector<std::string> lines;
  for (int i = 0; i < kDropFileLines; ++i) lines.push_back(reader.Required());
  std::string line;
  if (reader.Next(line)) lines.push_back(line);
  return ParseDropFile(lines);
}

}  // namespace wallnote
