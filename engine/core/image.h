#pragma once
// A CPU-side RGBA8 image: sprites, font atlases and generated textures. The renderer uploads it
// to the GPU on first use and again whenever `version` changes.
#include <atomic>
#include <cstdint>
#include <vector>

namespace engine {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4, rows top to bottom
  uint32_t version = 1;         // bump after changing pixels
};

// A version no other image has had: give it to a new long-lived image (sprites, atlases) so
// that the renderer never mistakes it for an earlier image that lived at the same address.
inline uint32_t UniqueImageVersion() {
  static std::atomic<uint32_t> next{0x10000u};
  return next++;
}

}  // namespace engine
