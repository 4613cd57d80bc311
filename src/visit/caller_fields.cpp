#include "visit/caller_fields.h"

#include "platform/failures.h"
#include "platform/number_text.h"

namespace wallnote {
namespace {

// 32767 and more is how BBSes write "no limit"; 0 and below is a caller whose
// time ran out or a BBS that keeps no count, and neither may end a visit at
// its first key.
constexpr int kMostMinutesLeft = 32766;

constexpr double kInt16Min = -32768, kInt16Max = 32767;
constexpr double kInt32Min = -2147483648.0, kInt32Max = 2147483647.0;

// A number too large for its field is the fatal "overflow": a level of
// 99999999999 must never make a caller the sysop.
std::int32_t FieldValue(std::string_view text, double low, double high) {
  const double value = ReadNumber(text);
  if (!FitsInteger(value, low, high)) {
    throw FatalError(error_code::kOverflow, ErrorLocation::kDropFile);
  }
  return NearestInteger(value);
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

std::string_view WithoutBlanksAround(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

int ParseTimeLeftLine(std::string_view line) {
  const std::string_view digits = WithoutBlanksAround(line);
  if (digits.empty()) return 0;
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

int Int16Field(std::string_view text) { return FieldValue(text, kInt16Min, kInt16Max); }

std::int32_t Int32Field(std::string_view text) { return FieldValue(text, kInt32Min, kInt32Max); }

void ReadSpeedAlone(std::string_view speedLine, Caller& caller) {
  caller.baudRate = Int32Field(speedLine);
  caller.parity = -1;
  caller.dataBits = 0;
}

std::string OneLineName(std::string_view name) {
  const std::size_t blank = name.find(' ');
  if (blank == std::string_view::npos) return JoinedName(name, "");
  return JoinedName(name.substr(0, blank), name.substr(blank + 1));
}

std::string OnOneLine(std::string_view text) {
  std::string line;
  for (const char c : text) {
    if (c != '\r' && c != '\n') line += c;
  }
  return line;
}

std::optional<std::string> BbsNameSetting(const std::optional<std::string>& setting) {
  if (!setting) return std::nullopt;
  std::string name = OnOneLine(*setting);
  if (name.empty()) return std::nullopt;
  return name;
}

void ThrowDropFileError() { throw FatalError(error_code::kInputPastEnd, ErrorLocation::kDropFile); }

std::string JoinedName(std::string_view first, std::string_view last) {
  std::string name(first);
  name += ' ';
  name += last;
  name.erase(name.find_last_not_of(' ') + 1);
  return name;
}

}  // namespace wallnote
