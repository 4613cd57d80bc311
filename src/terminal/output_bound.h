#pragma once

#include <cstdint>

#include "platform/clock.h"
#include "terminal/output_waits.h"
#include "terminal/wait_limits.h"

namespace wallnote {

// The terminal's bound on output waits: the wait limits' stall limit and time
// left, timed by the clock's steady count, until the last words begin; from
// then on kFarewellBound without a byte taken, counted across all of them (a
// line that took nothing for that long is not waited for by the next words),
// and never a limit.
class OutputBound final : public OutputWaits {
 public:
  OutputBound() = default;
  OutputBound(Clock& clock, const WaitLimits& limits) : clock_(&clock), limits_(&limits) {}

  // From here on the door says its last words.
  void BeginLastWords();

  void Moved() override;
  RoomWait Room() override;
  bool LastWords() const override { return lastWords_; }

 private:
  Clock* clock_ = nullptr;
  const WaitLimits* limits_ = nullptr;
  std::int64_t movedMs_ = 0;
  bool lastWords_ = false;
};

}  // namespace wallnote
