#pragma once

#include <cstdint>
#include <random>

namespace wallnote {

// A pseudo-random source of uniform values in [0, 1), seeded by the caller.
class Random {
 public:
  virtual ~Random() = default;
  virtual void Seed(std::uint32_t seed) = 0;
  virtual double Next() = 0;
};

// The same seed always gives the same draws, on every machine.
class SystemRandom final : public Random {
 public:
  void Seed(std::uint32_t seed) override { engine_.seed(seed); }
  double Next() override {
    // 53 random bits make a double in [0, 1) without the rounding up to 1.0
    // that generate_canonical can give.
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
  }

 private:
  std::mt19937_64 engine_{0};
};

}  // namespace wallnote
