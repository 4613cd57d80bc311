#pragma once

#include <cstdint>
#include <optional>

#include "platform/failures.h"

namespace wallnote {

// When a wait for a key rings the warning bell or gives up. Two limits: the
// inactivity limit, which starts again with every wait (so with every key),
// and the caller's time left, counted from the start of the visit. One minute
// before the inactivity limit a bell rings once per wait, when that limit is
// longer than one minute; two minutes before the end of the time left a bell
// rings once per visit, when the time left is longer than two minutes. Times
// are milliseconds of a steady clock.
class WaitLimits {
 public:
  // No limit: every wait may last for ever.
  WaitLimits() = default;
  // 0 minutes turns a limit off. A minute lasts minuteMs (shorter only in
  // tests that wait in real time).
  WaitLimits(int inactivityMinutes, int timeLeftMinutes, std::int64_t visitStartMs,
             std::int64_t minuteMs = kMinuteMs);

  static constexpr std::int64_t kMinuteMs = std::int64_t{60} * 1000;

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

 private:
  std::int64_t inactivityMs_ = 0;  // 0: none
  std::int64_t timeLeftMs_ = 0;    // 0: none
  // When the warnings come, before each end; 0 when that limit has none.
  std::int64_t inactivityWarningMs_ = 0;
  std::int64_t timeWarningMs_ = 0;
  std::int64_t visitStartMs_ = 0;
  std::int64_t waitStartMs_ = 0;
  bool inactivityWarned_ = false;
  bool timeWarned_ = false;
};

}  // namespace wallnote
