/*
 * Reads the system's clocks and converts between seconds since 1970 and calendar fields, with
 * FromTm as the shared last step for both UTC and local time.
 */
#include "platform/clock.h"

#include <time.h>

#include <cstdio>
#include <ctime>

namespace wallnote {
namespace {

DateTime FromTm(const std::tm& t) {
  // tm counts years from 1900 and months from 0, so 93 and 4 become 1993 and May.
  return DateTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

}  // namespace

DateTime SystemClock::Now() { return LocalDateTime(UnixTime()); }

std::int64_t SystemClock::UnixTime() { return static_cast<std::int64_t>(std::time(nullptr)); }

DateTime UtcDateTime(std::int64_t unixTime) {
  std::time_t when = static_cast<std::time_t>(unixTime);
  std::tm utc{};
  gmtime_r(&when, &utc);
  return FromTm(utc);
}

DateTime LocalDateTime(std::int64_t unixTime) {
  std::time_t when = static_cast<std::time_t>(unixTime);
  std::tm local{};
  localtime_r(&when, &local);
  return FromTm(local);
}

std::int64_t UnixTimeOfUtc(const DateTime& utc) {
  std::tm t{};
  t.tm_year = utc.year - 1900;
  t.tm_mon = utc.month - 1;
  t.tm_mday = utc.day;
  t.tm_hour = utc.hour;
  t.tm_min = utc.minute;
  t.tm_sec = utc.second;
  // timegm takes the fields as UTC; mktime would apply the machine's time zone.
  return static_cast<std::int64_t>(timegm(&t));
}

std::string DateTimeText(const DateTime& t, char between) {
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d%c%02d:%02d:%02d", t.year, t.month, t.day,
                between, t.hour, t.minute, t.second);
  return text;
}

std::int64_t SystemClock::SteadyMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Widened before multiplying; the division drops part milliseconds, so 1 s and 1,999,999 ns give
  // 1001.
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace wallnote
