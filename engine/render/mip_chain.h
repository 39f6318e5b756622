#pragma once
// Mipmap levels made on the CPU. Each texel of a level is the rounded mean of the 2 x 2 texels
// under it in the level above; sizes halve and round down, as GL's do, so an odd last row or
// column is left out (a side of 1 stays 1, its texel taken twice).
//
// Why not glGenerateMipmap: a software GL driver makes mipmaps by drawing, compiling shaders for
// it on first use, and the renderer asked for it on every upload and every atlas change (a fifth
// of a windowed start on Mesa's llvmpipe). A GPU gains little from it at these sizes.
#include <cstdint>
#include <vector>

namespace engine {

// Levels of a full chain down to 1 x 1 (1 for a 1 x 1 picture).
int FullMipLevels(int width, int height);

// `src` (width x height texels of `channels` bytes, rows packed) halved into `out`.
void HalveImage(const uint8_t* src, int width, int height, int channels, std::vector<uint8_t>& out);

}  // namespace engine
