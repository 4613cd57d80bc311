/*
 * Turns limits given in minutes into moments on a millisecond clock and tells a waiting loop what
 * to do at a given time: ring, block for so long, or give up. The clock is not read here; callers
 * pass the time in. For keys, StartWait marks the beginning and At is then asked again after each
 * timeout, remembering which warnings it has given. AtOutput keeps no state and relies on the
 * caller to say when the line last moved.
 */
#include "terminal/wait_limits.h"

#include <algorithm>
#include <limits>

namespace wallnote {
namespace {

// The warnings come this many minutes before each end, and only for limits
// longer than that.
constexpr int kInactivityWarningMinutes = 1;
constexpr int kTimeWarningMinutes = 2;

}  // namespace

// Negative minutes count as 0, no limit. The stall limit is never off: inactivity of 1 gives one
// minute, while 0, 2 or 10 give kStallMinutes.
WaitLimits::WaitLimits(int inactivityMinutes, int timeLeftMinutes, std::int64_t visitStartMs,
                       std::int64_t minuteMs)
    : inactivityMs_(std::max(inactivityMinutes, 0) * minuteMs),
      timeLeftMs_(std::max(timeLeftMinutes, 0) * minuteMs),
      stallMs_(inactivityMinutes > 0 && inactivityMinutes < kStallMinutes
                   ? inactivityMinutes * minuteMs
                   : kStallMinutes * minuteMs),
      inactivityWarningMs_(
          inactivityMinutes > kInactivityWarningMinutes ? kInactivityWarningMinutes * minuteMs : 0),
      timeWarningMs_(timeLeftMinutes > kTimeWarningMinutes ? kTimeWarningMinutes * minuteMs : 0),
      visitStartMs_(visitStartMs),
      waitStartMs_(visitStartMs) {}

// timeWarned_ is left alone on purpose: that warning belongs to the visit, not to one wait.
void WaitLimits::StartWait(std::int64_t nowMs) {
  waitStartMs_ = nowMs;
  inactivityWarned_ = false;
}

// Not a pure query: a warning is marked as given when it is returned, so the caller must ring
// step.bells every time.
WaitLimits::Step WaitLimits::At(std::int64_t nowMs) {
  Step step;
  const bool hasInactivity = inactivityMs_ > 0;
  const bool hasTime = timeLeftMs_ > 0;
  const std::int64_t inactivityEnd = waitStartMs_ + inactivityMs_;
  const std::int64_t timeEnd = visitStartMs_ + timeLeftMs_;

  const bool inactivityReached = hasInactivity && nowMs >= inactivityEnd;
  const bool timeReached = hasTime && nowMs >= timeEnd;
  // On a tie the time left wins.
  if (timeReached && (!inactivityReached || timeEnd <= inactivityEnd)) {
    step.reached = Limit::kTime;
    return step;
  }
  if (inactivityReached) {
    step.reached = Limit::kInactivity;
    return step;
  }

  // The maximum stands for "no moment found"; if it survives, timeoutMs stays -1.
  std::int64_t next = std::numeric_limits<std::int64_t>::max();
  const auto consider = [&](std::int64_t at) { next = std::min(next, at); };
  if (hasInactivity) {
    consider(inactivityEnd);
    if (inactivityWarningMs_ > 0 && !inactivityWarned_) {
      // Tested with >= because a wait may wake late; the bell is then still given. Both warnings
      // can fall due in one call, giving two bells.
      if (nowMs >= inactivityEnd - inactivityWarningMs_) {
        inactivityWarned_ = true;
        ++step.bells;
      } else {
        consider(inactivityEnd - inactivityWarningMs_);
      }
    }
  }
  if (hasTime) {
    consider(timeEnd);
    if (timeWarningMs_ > 0 && !timeWarned_) {
      if (nowMs >= timeEnd - timeWarningMs_) {
        timeWarned_ = true;
        ++step.bells;
      } else {
        consider(timeEnd - timeWarningMs_);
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

WaitLimits::OutputStep WaitLimits::AtOutput(std::int64_t nowMs, std::int64_t movedMs) const {
  OutputStep step;
  const std::int64_t stallEnd = movedMs + stallMs_;
  const std::int64_t timeEnd = visitStartMs_ + timeLeftMs_;
  const bool hasTime = timeLeftMs_ > 0;
  const bool timeReached = hasTime && nowMs >= timeEnd;
  const bool stallReached = nowMs >= stallEnd;
  if (timeReached && (!stallReached || timeEnd <= stallEnd)) {
    step.timeUp = true;
  } else if (stallReached) {
    step.stalled = true;
  } else {
    // Both ends lie ahead of nowMs here, so the timeout is at least 1 and cannot turn into a busy
    // loop.
    const std::int64_t next = hasTime ? std::min(stallEnd, timeEnd) : stallEnd;
    step.timeoutMs =
        static_cast<int>(std::min<std::int64_t>(next - nowMs, std::numeric_limits<int>::max()));
  }
  return step;
}

}  // namespace wallnote
