#pragma once
// A CPU-side image: sprites, glyph atlases, screenshots and generated textures. The renderer
// makes a texture of it on first use and again whenever `version` changes.
//
// Memory: a picture that is only ever drawn need not stay in memory. A sprite holds its size
// and a `decode` that reads its file; the renderer calls it when it makes the texture and keeps
// nothing but the texture, and a run without a renderer (headless) never decodes at all.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class PixelFormat : uint8_t {
  Rgba8,   // four bytes a pixel
  Alpha8,  // one byte a pixel: coverage, drawn as white with that alpha (glyphs)
};

constexpr int BytesPerPixel(PixelFormat format) { return format == PixelFormat::Alpha8 ? 1 : 4; }

// How an image that only gains pixels changes (a glyph atlas, filled shelf by shelf downwards):
// while `epoch` stays, rows above `settledRows` never change again and nothing lies below
// `usedRows`, so a texture made from an earlier version of the same epoch needs only the rows
// from its own settledRows to usedRows. An epoch of 0: any version may change any pixel.
struct RowGrowth {
  uint32_t epoch = 0;
  int settledRows = 0;
  int usedRows = 0;
};

struct Image {
  int width = 0;
  int height = 0;
  PixelFormat format = PixelFormat::Rgba8;
  std::vector<uint8_t> pixels;  // width * height * BytesPerPixel(format), rows top to bottom
  uint32_t version = 1;         // bump after changing pixels
  RowGrowth growth;
  // Where the pixels come from while `pixels` is empty: fills `rgba` with them (Rgba8), or
  // says why it cannot, naming the file.
  std::function<bool(std::vector<uint8_t>& rgba, std::string& error)> decode;

  size_t ByteCount() const { return static_cast<size_t>(width) * static_cast<size_t>(height) * BytesPerPixel(format); }
  bool HoldsPixels() const { return width > 0 && height > 0 && pixels.size() >= ByteCount(); }
};

// A version no other image has had: give it to a new long-lived image (sprites, atlases) so
// that the renderer never mistakes it for an earlier image that lived at the same address.
inline uint32_t UniqueImageVersion() {
  static std::atomic<uint32_t> next{0x10000u};
  return next++;
}

}  // namespace engine
