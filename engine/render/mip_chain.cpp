/*
 * Counts the levels of a mip chain and computes one level from the one above it.
 */
#include "render/mip_chain.h"

#include <algorithm>

namespace engine {

int FullMipLevels(int width, int height) {
  int levels = 1;
  // The longer side decides: 5 x 3 goes 5, 2, 1, which makes 3 levels.
  for (int side = std::max(width, height); side > 1; side /= 2) ++levels;
  return levels;
}

void HalveImage(const uint8_t* src, int width, int height, int channels, std::vector<uint8_t>& out) {
  const int w = std::max(1, width / 2), h = std::max(1, height / 2);
  // `src` must not point into `out`, which is resized before any texel is read.
  out.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * static_cast<size_t>(channels));
  const size_t row = static_cast<size_t>(width) * static_cast<size_t>(channels);
  for (int y = 0; y < h; ++y) {
    // The clamp matters only for a height of 1, where both rows are row 0. With height 5, rows 0
    // to 3 are read and row 4 is dropped.
    const uint8_t* top = src + static_cast<size_t>(std::min(2 * y, height - 1)) * row;
    const uint8_t* bottom = src + static_cast<size_t>(std::min(2 * y + 1, height - 1)) * row;
    uint8_t* to = out.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * static_cast<size_t>(channels);
    for (int x = 0; x < w; ++x) {
      const size_t left = static_cast<size_t>(std::min(2 * x, width - 1)) * static_cast<size_t>(channels);
      const size_t right = static_cast<size_t>(std::min(2 * x + 1, width - 1)) * static_cast<size_t>(channels);
      for (int c = 0; c < channels; ++c) {
        // Adding 2 before dividing by 4 rounds to nearest: 0, 0, 1, 1 gives 1, not 0.
        const int sum = top[left + c] + top[right + c] + bottom[left + c] + bottom[right + c];
        *to++ = static_cast<uint8_t>((sum + 2) / 4);
      }
    }
  }
}

}  // namespace engine
