#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "platform/failures.h"

namespace wallnote {

// The longest the door's last words (the farewell, the fatal error handler's
// message) wait for the caller's line to take a byte: a line that takes
// nothing is not waited for on the way out. Also the far side's time to read
// those last bytes before the door goes.
inline constexpr std::chrono::milliseconds kFarewellBound{150};

// When a wait for a key rings the warning bell or gives up. Two limits: the
// inactivity limit, which starts again with every wait (so with every key),
// and the caller's time left, counted from the start of the visit. One minute
// before the inactivity limit a bell rings once per wait, when that limit is
// longer than one minute; two minutes before the end of the time left a bell
// rings once per visit, when the time left is longer than two minutes. Times
// are milliseconds of a steady clock.
//
// Waits for the caller's line to take output have limits of their own: they
// count against the time left, and a line that takes no byte for the stall
// limit (two minutes, or the inactivity limit when that is shorter and not 0)
// counts as a caller who has gone. The inactivity limit itself never runs
// while output is being taken, however long that lasts.
class WaitLimits {
 public:
  // No limit: every wait may last for ever.
  WaitLimits() = default;
  // 0 minutes turns a limit off. A minute lasts minuteMs (shorter only in
  // tests that wait in real time).
  WaitLimits(int inactivityMinutes, int timeLeftMinutes, std::int64_t visitStartMs,
             std::int64_t minuteMs = kMinuteMs);

  static constexpr std::int64_t kMinuteMs = std::int64_t{60} * 1000;
  // A line that takes no byte for this many minutes has been left by its
  // caller (XOFF sent and never taken back included).
  static constexpr int kStallMinutes = 2;

  // A wait for a key begins: the inactivity clock starts again.
  void StartWait(std::int64_t nowMs);

  struct Step {
    int bells = 0;                 // warnings due now, one BEL each
    int timeoutMs = -1;            // how long to block before asking again; -1 for ever
    std::optional<Limit> reached;  // the wait must give up
  };
  // What the wait does at nowMs. A warning due is reported once; when both
  // limits have passed, the one that came first counts.
  Step At(std::int64_t nowMs);

  struct OutputStep {
    int timeoutMs = -1;    // how long to block for room before asking again; -1 for ever
    bool stalled = false;  // the line has taken nothing for the stall limit
    bool timeUp = false;   // the caller's time left has run out
  };
  // What a wait for the line to take output does at nowMs, the line having
  // last taken a byte (or the write having begun) at movedMs. When both ends
  // have passed, the one that came first counts.
  OutputStep AtOutput(std::int64_t nowMs, std::int64_t movedMs) const;

 private:
  std::int64_t inactivityMs_ = 0;  // 0: none
  std::int64_t timeLeftMs_ = 0;    // 0: none
  std::int64_t stallMs_ = kStallMinutes * kMinuteMs;
  // When the warnings come, before each end; 0 when that limit has none.
  std::int64_t inactivityWarningMs_ = 0;
  std::int64_t timeWarningMs_ = 0;
  std::int64_t visitStartMs_ = 0;
  std::int64_t waitStartMs_ = 0;
  bool inactivityWarned_ = false;
  bool timeWarned_ = false;
};

}  // namespace wallnote
