#include "terminal/wait_limits.h"

#include <algorithm>
#include <limits>

namespace wallnote {
namespace {

constexpr std::int64_t kMinuteMs = std::int64_t{60} * 1000;
constexpr std::int64_t kInactivityWarningMs = kMinuteMs;
constexpr std::int64_t kTimeWarningMs = 2 * kMinuteMs;

}  // namespace

WaitLimits::WaitLimits(int inactivityMinutes, int timeLeftMinutes, std::int64_t visitStartMs)
    : inactivityMs_(std::max(inactivityMinutes, 0) * kMinuteMs),
      timeLeftMs_(std::max(timeLeftMinutes, 0) * kMinuteMs),
      visitStartMs_(visitStartMs),
      waitStartMs_(visitStartMs) {}

void WaitLimits::StartWait(std::int64_t nowMs) {
  waitStartMs_ = nowMs;
  inactivityWarned_ = false;
}

WaitLimits::Step WaitLimits::At(std::int64_t nowMs) {
  Step step;
  const bool hasInactivity = inactivityMs_ > 0;
  const bool hasTime = timeLeftMs_ > 0;
  const std::int64_t inactivityEnd = waitStartMs_ + inactivityMs_;
  const std::int64_t timeEnd = visitStartMs_ + timeLeftMs_;

  const bool inactivityReached = hasInactivity && nowMs >= inactivityEnd;
  const bool timeReached = hasTime && nowMs >= timeEnd;
  if (timeReached && (!inactivityReached || timeEnd <= inactivityEnd)) {
    step.reached = Limit::kTime;
    return step;
  }
  if (inactivityReached) {
    step.reached = Limit::kInactivity;
    return step;
  }

  std::int64_t next = std::numeric_limits<std::int64_t>::max();
  const auto consider = [&](std::int64_t at) { next = std::min(next, at); };
  if (hasInactivity) {
    consider(inactivityEnd);
    if (inactivityMs_ > kInactivityWarningMs && !inactivityWarned_) {
      if (nowMs >= inactivityEnd - kInactivityWarningMs) {
        inactivityWarned_ = true;
        ++step.bells;
      } else {
        consider(inactivityEnd - kInactivityWarningMs);
      }
    }
  }
  if (hasTime) {
    consider(timeEnd);
    if (timeLeftMs_ > kTimeWarningMs && !timeWarned_) {
      if (nowMs >= timeEnd - kTimeWarningMs) {
        timeWarned_ = true;
        ++step.bells;
      } else {
        consider(timeEnd - kTimeWarningMs);
      }
    }
  }
  if (next != std::numeric_limits<std::int64_t>::max()) {
    // A long limit is reached through several waits, each at most as long
    // as poll() can be asked to block.
    step.timeoutMs =
        static_cast<int>(std::min<std::int64_t>(next - nowMs, std::numeric_limits<int>::max()));
  }
  return step;
}

}  // namespace wallnote
