#include "render/sprite_atlas.h"

#include <algorithm>

namespace engine {
namespace {
int RoundUp(int v, int step) { return (v + step - 1) / step * step; }
}  // namespace

bool SpriteAtlas::Takes(const Image& image) {
  return image.format == PixelFormat::Rgba8 && image.decode && image.pixels.empty() && image.width > 0 &&
         image.height > 0 && image.width <= kMaxSide && image.height <= kMaxSide;
}

SpriteAtlas::Slot* SpriteAtlas::Find(const Image* image) {
  auto it = slots_.find(image);
  if (it == slots_.end()) return nullptr;
  if (it->second.version != image->version) {  // another image at the same address
    slots_.erase(it);
    return nullptr;
  }
  return &it->second;
}

bool SpriteAtlas::Place(glm::ivec2 padded, int& page, glm::ivec2& at) {
  for (int p = 0; p < kMaxPages; ++p) {
    if (p == PageCount()) pages_.emplace_back();
    Shelves& s = pages_[static_cast<size_t>(p)];
    if (s.x + padded.x > kPageSize) {
      s.y += s.height;
      s.x = 0;
      s.height = 0;
    }
    if (s.y + padded.y <= kPageSize) {
      page = p;
      at = {s.x, s.y};
      s.x += padded.x;
      s.height = std::max(s.height, padded.y);
      return true;
    }
  }
  return false;
}

SpriteAtlas::Slot* SpriteAtlas::Add(const Image* image, uint64_t frame, bool& restarted) {
  restarted = false;
  if (!image || !Takes(*image)) return nullptr;
  slots_.erase(image);
  const glm::ivec2 padded(RoundUp(image->width, kBorder) + 2 * kBorder, RoundUp(image->height, kBorder) + 2 * kBorder);
  int page = 0;
  glm::ivec2 at(0);
  if (!Place(padded, page, at)) {
    // Starting over while any slot is still drawn would change pictures under quads already
    // placed this frame: until then, the picture gets a texture of its own.
    uint64_t newest = 0;
    for (const auto& [key, slot] : slots_) newest = std::max(newest, slot.lastUsed);
    if (frame - newest < kStaleFrames) return nullptr;
    Clear();
    restarted = true;
    if (!Place(padded, page, at)) return nullptr;
  }
  Slot& slot = slots_[image];
  slot.page = page;
  slot.origin = at + glm::ivec2(kBorder);
  slot.size = {image->width, image->height};
  slot.version = image->version;
  slot.lastUsed = frame;
  return &slot;
}

glm::vec2 SpriteAtlas::PageUv(const Slot& slot, glm::vec2 uv) {
  return (glm::vec2(slot.origin) + uv * glm::vec2(slot.size)) / static_cast<float>(kPageSize);
}

void SpriteAtlas::Clear() {
  pages_.clear();
  slots_.clear();
}

}  // namespace engine
