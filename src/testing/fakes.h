#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "platform/clock.h"
#include "platform/random.h"

namespace wallnote {

// The moment FixedClock tells unless a test sets another one, and the activity
// log's stamp for it, with the blank that follows it.
inline constexpr DateTime kFixedMoment{1993, 11, 5, 21, 15, 2};
inline const std::string kFixedStamp = "11-05-1993 @ 21:15:02 ";

// A minute and a wait longer than any limit, in the steady clock's
// milliseconds, written out here rather than taken from the door so that a
// wrong minute in the door shows.
inline constexpr std::int64_t kMinute = std::int64_t{60} * 1000;
inline constexpr std::int64_t kForever = 1000 * kMinute;

// Always the same moment (its date and time are taken as UTC for UnixTime);
// the steady count moves only when a test advances it.
class FixedClock final : public Clock {
 public:
  explicit FixedClock(DateTime now = kFixedMoment) : now_(now) {}
  DateTime Now() override { return now_; }
  std::int64_t UnixTime() override { return UnixTimeOfUtc(now_); }
  void Set(DateTime now) { now_ = now; }
  std::int64_t SteadyMs() override { return steadyMs_; }
  void Advance(std::int64_t ms) { steadyMs_ += ms; }

 private:
  DateTime now_;
  std::int64_t steadyMs_ = 0;
};

// Returns the scripted draws in order (0 once they run out) and remembers seeds.
class ScriptedRandom final : public Random {
 public:
  explicit ScriptedRandom(std::deque<double> draws = {}) : draws_(std::move(draws)) {}
  void Seed(std::uint32_t seed) override {
    lastSeed_ = seed;
    ++seeds_;
  }
  double Next() override {
    if (draws_.empty()) return 0;
    double d = draws_.front();
    draws_.pop_front();
    return d;
  }
  std::uint32_t lastSeed() const { return lastSeed_; }
  int seeds() const { return seeds_; }

 private:
  std::deque<double> draws_;
  std::uint32_t lastSeed_ = 0;
  int seeds_ = 0;
};

// Creates a fresh directory, enters it, and on destruction goes back and
// removes it with everything in it.
class ScopedTempDir {
 public:
  ScopedTempDir();
  ~ScopedTempDir();
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string previous_;
};

// Test helpers for files as bytes on disk.
std::string ReadFileBytes(const std::string& name);
void WriteFileBytes(const std::string& name, std::string_view bytes);

}  // namespace wallnote
