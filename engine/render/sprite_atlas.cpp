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

bool SpriteAtlas::PlaceIn(Skyline& page, glm::ivec2 padded, glm::ivec2& at) {
  // The lowest place (leftmost of equals) whose columns are all free from its top up.
  int best = -1, bestTop = kPageSize;
  for (size_t i = 0; i < page.size() && page[i].x + padded.x <= kPageSize; ++i) {
    int top = 0;
    for (size_t j = i, covered = 0; covered < static_cast<size_t>(padded.x); covered += page[j].width, ++j) {
      top = std::max(top, page[j].top);
    }
    if (top + padded.y <= kPageSize && top < bestTop) {
      best = static_cast<int>(i);
      bestTop = top;
    }
  }
  if (best < 0) return false;
  at = {page[static_cast<size_t>(best)].x, bestTop};
  // The spans under the picture give way to one at its top; one cut through keeps its right part.
  const int from = at.x, to = at.x + padded.x;
  Skyline next;
  next.reserve(page.size() + 2);
  for (const Span& span : page) {
    const int end = span.x + span.width;
    if (end <= from || span.x >= to) {
      next.push_back(span);
      continue;
    }
    if (span.x < from) next.push_back({span.x, span.top, from - span.x});
    if (span.x <= from) next.push_back({from, bestTop + padded.y, padded.x});
    if (end > to) next.push_back({to, span.top, end - to});
  }
  // Neighbours of one height are one span.
  page.clear();
  for (const Span& span : next) {
    if (!page.empty() && page.back().top == span.top) {
      page.back().width += span.width;
    } else {
      page.push_back(span);
    }
  }
  return true;
}

int SpriteAtlas::StalePage(uint64_t frame) const {
  std::vector<uint64_t> newest(pages_.size(), 0);
  for (const auto& [image, slot] : slots_) {
    uint64_t& n = newest[static_cast<size_t>(slot.page)];
    n = std::max(n, slot.lastUsed);
  }
  for (size_t p = 0; p < newest.size(); ++p) {
    if (frame - newest[p] >= kStaleFrames) return static_cast<int>(p);
  }
  return -1;
}

SpriteAtlas::Slot* SpriteAtlas::Add(const Image* image, uint64_t frame) {
  if (!image || !Takes(*image)) return nullptr;
  slots_.erase(image);
  const glm::ivec2 padded(RoundUp(image->width, kBorder) + 2 * kBorder, RoundUp(image->height, kBorder) + 2 * kBorder);
  int page = -1;
  glm::ivec2 at(0);
  for (int p = 0; p < PageCount() && page < 0; ++p) {
    if (PlaceIn(pages_[static_cast<size_t>(p)], padded, at)) page = p;
  }
  if (page < 0) {
    // A page whose pictures are no longer drawn starts over before another is opened. One
    // still drawn from must not: its pictures would change under quads already placed.
    page = StalePage(frame);
    if (page >= 0) {
      for (auto it = slots_.begin(); it != slots_.end();) {
        it = it->second.page == page ? slots_.erase(it) : std::next(it);
      }
      pages_[static_cast<size_t>(page)] = EmptyPage();
    } else if (PageCount() < kMaxPages) {
      page = PageCount();
      pages_.push_back(EmptyPage());
    } else {
      return nullptr;
    }
    if (!PlaceIn(pages_[static_cast<size_t>(page)], padded, at)) return nullptr;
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

}  // namespace engine
