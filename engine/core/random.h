#pragma once
// The one seedable random generator of the process (xoshiro128**, so a seed gives the same
// sequence on every platform). Integer draws include the lower bound and exclude the upper;
// float draws include both bounds.
#include <cstdint>

namespace engine {

class Random {
 public:
  static void Seed(uint64_t seed);
  // [min, max) for integers; returns min when max <= min.
  static int Range(int min, int max);
  // [min, max] for floats.
  static float Range(float min, float max);
  // [0, 1]
  static float Value();
  static uint32_t NextBits();
};

}  // namespace engine
