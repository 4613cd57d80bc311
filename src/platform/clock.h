#pragma once

namespace wallnote {

struct DateTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// The date and time of day, as the log lines and the random seeds need them.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime Now() = 0;
};

// The machine's local time.
class SystemClock final : public Clock {
 public:
  DateTime Now() override;
};

inline int SecondsSinceMidnight(const DateTime& t) {
  return t.hour * 3600 + t.minute * 60 + t.second;
}

}  // namespace wallnote
