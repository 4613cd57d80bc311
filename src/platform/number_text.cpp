/*
 * Reads numbers from the start of loosely written text, rounds and clamps them to 32 bits, and
 * compares words without regard to ASCII letter case. ReadNumber gives 0 both for a written 0 and
 * for text without a number, so OptionalCount asks StartsWithNumber first. No function here
 * reports an error: odd input ends in a default or a clamped value.
 */
#include "platform/number_text.h"

#include <cmath>
#include <limits>

namespace wallnote {

double ReadNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  double value = 0;
  bool afterPoint = false;
  double scale = 1;  // the place value of the next digit after the point
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c >= '0' && c <= '9') {
      if (!afterPoint) {
        value = value * 10 + (c - '0');
      } else {
        // In a very long fraction scale shrinks to 0, so further digits add nothing and the value
        // stays finite.
        scale /= 10;
        value += (c - '0') * scale;
      }
    } else if (c == '.' && !afterPoint) {
      afterPoint = true;
    } else {
      break;
    }
  }
  return negative ? -value : value;
}

bool StartsWithNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  if (i < text.size() && text[i] == '.') ++i;
  return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

std::int32_t OptionalCount(std::string_view line, std::int32_t fallback) {
  if (!StartsWithNumber(line)) return fallback;
  const double value = ReadNumber(line);
  // The sign is tested before rounding, so "-0.4" gives fallback, not 0.
  return value < 0 ? fallback : NearestInteger(value);
}

bool FitsInteger(double value, double low, double high) {
  double rounded = std::nearbyint(value);
  return rounded >= low && rounded <= high;
}

std::int32_t NearestInteger(double value) {
  // NaN fails both range comparisons below and would reach the cast, which is undefined for it.
  if (std::isnan(value)) return 0;
  double rounded = std::nearbyint(value);
  if (rounded >= std::numeric_limits<std::int32_t>::max())
    return std::numeric_limits<std::int32_t>::max();
  if (rounded <= std::numeric_limits<std::int32_t>::min())
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(rounded);
}

char ToUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

char ToLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = ToUpper(c);
  return upper;
}

bool HasWord(std::string_view text, std::string_view word) {
  const std::string upper = UpperCase(text);
  const std::string wanted = UpperCase(word);
  std::size_t start = 0;
  // With <=, an empty text still yields one empty word.
  while (start <= upper.size()) {
    std::size_t end = upper.find(' ', start);
    if (end == std::string::npos) end = upper.size();
    if (std::string_view(upper).substr(start, end - start) == wanted) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace wallnote
