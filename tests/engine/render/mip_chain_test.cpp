// The CPU's mipmap levels: worked figures for the mean, its rounding, odd sides and sides of 1.
#include <gtest/gtest.h>

#include "render/mip_chain.h"

namespace engine {
namespace {

// In the first case the red values 10, 20, 30 and 41 sum to 101, and the mean of 25.25 becomes 25,
// while blue's 510 / 4 = 127.5 becomes 128. The 1 x 4 case takes its column twice: (0 + 0 + 40 +
// 40) / 4 = 20.
TEST(MipChain, EachTexelIsTheRoundedMeanOfTheTwoByTwoAboveIt) {
  struct Case {
    const char* what;
    int width, height, channels;
    std::vector<uint8_t> above, halved;
  };
  const std::vector<Case> cases = {
      {"2 x 2 of RGBA", 2, 2, 4, {10, 0, 255, 255, 20, 0, 255, 255, 30, 0, 0, 255, 41, 1, 0, 255}, {25, 0, 128, 255}},
      {"a mean of 1.25 rounds down", 2, 2, 1, {1, 1, 1, 2}, {1}},
      {"a mean of 1.5 rounds up", 2, 2, 1, {1, 1, 2, 2}, {2}},
      {"4 x 2 to 2 x 1", 4, 2, 1, {0, 100, 200, 40, 50, 150, 0, 0}, {75, 60}},
      {"an odd last column is left out", 3, 2, 1, {0, 100, 200, 50, 150, 250}, {75}},
      {"a side of 1 stays 1, its texel taken twice", 1, 4, 1, {0, 40, 80, 120}, {20, 100}},
      {"1 x 1 stays as it is", 1, 1, 2, {7, 9}, {7, 9}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> out;
    HalveImage(c.above.data(), c.width, c.height, c.channels, out);
    EXPECT_EQ(out, c.halved) << c.what;
  }
}

// The longer side sets the count, halved and rounded down until it is 1: 900 x 3 goes through 900,
// 450, 225, 112, 56, 28, 14, 7, 3 and 1, ten levels.
TEST(MipChain, AFullChainEndsAtOneByOne) {
  EXPECT_EQ(FullMipLevels(1, 1), 1);
  EXPECT_EQ(FullMipLevels(2, 1), 2);
  EXPECT_EQ(FullMipLevels(1024, 1024), 11);
  EXPECT_EQ(FullMipLevels(540, 960), 10);  // 960, 480, 240, 120, 60, 30, 15, 7, 3, 1
  EXPECT_EQ(FullMipLevels(900, 3), 10);
}

}  // namespace
}  // namespace engine
