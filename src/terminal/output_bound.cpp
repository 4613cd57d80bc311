/*
 * Answers how long a write to the caller may wait, measured from the last time Moved was called.
 * Before the last words the wait limits decide; afterwards a fixed allowance does.
 */
#include "terminal/output_bound.h"

namespace wallnote {

void OutputBound::BeginLastWords() {
  // Restarts the count, so that an earlier stall does not use up the farewell's allowance.
  Moved();
  lastWords_ = true;
}

void OutputBound::Moved() {
  if (clock_ != nullptr) movedMs_ = clock_->SteadyMs();
}

RoomWait OutputBound::Room() {
  if (clock_ == nullptr || limits_ == nullptr) {
    // Nothing to time the last words with: they take only what fits now.
    if (lastWords_) return {RoomWait::Outcome::kGiveUp, 0};
    return {};
  }
  const std::int64_t nowMs = clock_->SteadyMs();
  if (lastWords_) {
    // Just the remainder is granted, so repeated waits share one allowance until bytes move again.
    const std::int64_t leftMs = movedMs_ + kFarewellBound.count() - nowMs;
    if (leftMs <= 0) return {RoomWait::Outcome::kGiveUp, 0};
    return {RoomWait::Outcome::kWait, static_cast<int>(leftMs)};
  }
  const WaitLimits::OutputStep step = limits_->AtOutput(nowMs, movedMs_);
  if (step.timeUp) return {RoomWait::Outcome::kTimeUp, 0};
  if (step.stalled) return {RoomWait::Outcome::kStalled, 0};
  return {RoomWait::Outcome::kWait, step.timeoutMs};
}

}  // namespace wallnote
