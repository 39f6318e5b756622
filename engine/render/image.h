#pragma once
// A CPU-side RGBA8 image: sprites, font atlases and generated textures. The renderer uploads it
// to the GPU on first use and again whenever `version` changes.
#include <cstdint>
#include <vector>

namespace engine {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4, rows top to bottom
  uint32_t version = 1;         // bump after changing pixels
};

}  // namespace engine
