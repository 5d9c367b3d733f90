#pragma once

#include <cstdint>

namespace engine {

// The game's one random source (PCG32). Its own arithmetic, not the standard
// library's distributions, so a seed gives the same game natively and in the browser.
class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { Seed(seed); }

  void Seed(std::uint64_t seed);
  std::uint32_t NextU32();

  // Uniform integer in [min, max); returns min when the range is empty.
  int Range(int min, int max);
  // Uniform float in the closed range [min, max].
  float Range(float min, float max);
  // Uniform float in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }

 private:
  std::uint64_t state_ = 0;
  std::uint64_t increment_ = 0;
};

}  // namespace engine
