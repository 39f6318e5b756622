/*
 * Packs glyph coverage into shared pages in two steps: Reserve picks a spot and updates the row
 * bookkeeping, then Write copies the bytes there. Reserve may empty every page on the way, so
 * places handed out under an earlier generation no longer hold their glyphs.
 */
#include "render/glyph_atlas.h"

#include <algorithm>
#include <cstring>

namespace engine {

GlyphAtlas& GlyphAtlas::Shared() {
  static GlyphAtlas atlas;
  return atlas;
}

void GlyphAtlas::Empty(Shelves& page) {
  Image& image = page.image;
  image.width = kPageWidth;
  image.height = kPageHeight;
  image.format = PixelFormat::Alpha8;
  image.pixels.assign(image.ByteCount(), 0);
  image.version = UniqueImageVersion();
  // A fresh growth id goes with the zeroed row counts, marking that the rows start over.
  image.growth = {UniqueImageVersion(), 0, 0};
  page.x = page.y = page.height = 0;
}

void GlyphAtlas::OpenPage() {
  ++open_;
  if (open_ >= PageCount()) pages_.push_back(std::make_unique<Shelves>());
  Empty(*pages_[static_cast<size_t>(open_)]);
}

void GlyphAtlas::Clear() {
  for (auto& page : pages_) Empty(*page);
  // Later pages stay allocated; OpenPage reuses them as open_ advances.
  open_ = pages_.empty() ? -1 : 0;
  ++generation_;
}

const Image& GlyphAtlas::Page(int page) const {
  if (pages_.empty()) {
    static const Image kNone;
    return kNone;
  }
  return pages_[page >= 0 && page < PageCount() ? static_cast<size_t>(page) : 0]->image;
}

// Padding counts toward the cell: on an empty page a 10 x 12 glyph takes 12 x 14 and lands at (1,
// 1), and the next one starts at x = 13.
bool GlyphAtlas::Reserve(int w, int h, Place& place) {
  const int pw = w + 2 * kPadding, ph = h + 2 * kPadding;
  if (w <= 0 || h <= 0 || pw > kPageWidth || ph > kPageHeight) return false;
  // A second attempt meets an empty page, where whatever passed the size check fits.
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (open_ < 0) OpenPage();
    Shelves& s = *pages_[static_cast<size_t>(open_)];
    if (s.x + pw > kPageWidth) {  // the next shelf
      s.y += s.height;
      s.x = 0;
      s.height = 0;
    }
    if (s.y + ph <= kPageHeight) {
      place = {open_, s.x + kPadding, s.y + kPadding};
      s.x += pw;
      s.height = std::max(s.height, ph);
      RowGrowth& g = s.image.growth;
      g.settledRows = s.y;
      g.usedRows = std::max(g.usedRows, s.y + s.height);
      return true;
    }
    s.image.growth.settledRows = kPageHeight;  // full: nothing more changes here
    if (open_ + 1 < kMaxPages) {
      OpenPage();
    } else {
      Clear();
    }
  }
  return false;
}

// Expects the w and h given to Reserve, with coverage rows tightly packed.
void GlyphAtlas::Write(const Place& place, int w, int h, const uint8_t* coverage) {
  if (place.page < 0 || place.page >= PageCount()) return;
  Image& image = pages_[static_cast<size_t>(place.page)]->image;
  for (int row = 0; row < h; ++row) {
    std::memcpy(&image.pixels[static_cast<size_t>(place.y + row) * kPageWidth + static_cast<size_t>(place.x)],
                coverage + static_cast<size_t>(row) * static_cast<size_t>(w), static_cast<size_t>(w));
  }
  ++image.version;
}

}  // namespace engine
