/*
 * Holds one generator state for the process, from which NextBits draws 32 bits; the integer and
 * float draws scale those bits. Until Seed is called, the sequence starts from fixed constants.
 */
#include "core/random.h"

namespace engine {
namespace {
struct State {
  uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x12345678u};
};
State& Gen() {
  static State state;
  return state;
}
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
// Advances x in place, so successive calls give different words from one seed.
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

void Random::Seed(uint64_t seed) {
  State& g = Gen();
  uint64_t x = seed;
  uint64_t a = SplitMix(x), b = SplitMix(x);
  g.s[0] = static_cast<uint32_t>(a);
  g.s[1] = static_cast<uint32_t>(a >> 32);
  g.s[2] = static_cast<uint32_t>(b);
  g.s[3] = static_cast<uint32_t>(b >> 32);
  // An all-zero state would map to itself and give zeros from then on.
  if ((g.s[0] | g.s[1] | g.s[2] | g.s[3]) == 0) g.s[0] = 1;
}

uint32_t Random::NextBits() {
  uint32_t* s = Gen().s;
  const uint32_t result = Rotl(s[1] * 5, 7) * 9;
  // Taken before s[1] changes below; the order of these updates defines the sequence.
  const uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 11);
  return result;
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened first, since max - min can overflow an int. For Range(3, 8) the span is 5, and bits of
  // 0x80000000 give 2, so the result is 5.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Lemire's multiply-shift: unbiased enough for game draws, no division.
  const uint64_t r = (static_cast<uint64_t>(NextBits()) * span) >> 32;
  return static_cast<int>(min + static_cast<int64_t>(r));
}

float Random::Value() {
  // 24 bits over 2^24 - 1 so both 0 and 1 can come out.
  return static_cast<float>(NextBits() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace engine
