#pragma once

#include <cstdint>
#include <string>

namespace wallnote {

struct DateTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// The date and time of day, as the log lines and the random seeds need them,
// the moment as seconds since 1970 UTC, which names kept versions, and a
// steady count for the limits on waiting.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime Now() = 0;
  virtual std::int64_t UnixTime() = 0;
  // Milliseconds since some fixed moment; never goes back and does not jump
  // when the time of day is set.
  virtual std::int64_t SteadyMs() = 0;
};

// The machine's local time and its monotonic clock.
class SystemClock final : public Clock {
 public:
  DateTime Now() override;
  std::int64_t UnixTime() override;
  std::int64_t SteadyMs() override;
};

inline int SecondsSinceMidnight(const DateTime& t) {
  return t.hour * 3600 + t.minute * 60 + t.second;
}

// A moment as the date and time in UTC, and in the machine's time zone.
DateTime UtcDateTime(std::int64_t unixTime);
DateTime LocalDateTime(std::int64_t unixTime);
// The moment a UTC date and time name.
std::int64_t UnixTimeOfUtc(const DateTime& utc);
// The date and time as "YYYY-MM-DD HH:MM:SS", the way the sysop's listings
// and the board's page show a moment; between stands in place of the blank
// ('T' for the machine-readable form).
std::string DateTimeText(const DateTime& t, char between = ' ');

}  // namespace wallnote
