#pragma once
// The glyph atlas every font face rasterises into: pages of single-channel coverage (font.h),
// shared by all faces so that texts in different faces draw from the same texture.
//
// Glyphs are packed in shelves, page after page; a glyph never moves once placed, so a full
// page is left as it is and the next one opened, and the renderer only uploads the rows that
// gained glyphs (each page's RowGrowth). When the last page allowed is full too, every page is
// emptied and the generation changes: glyphs rasterised before must be rasterised again. Pages
// are emptied in place, never freed, so an image pointer taken from Page() stays valid.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/image.h"

namespace engine {

class GlyphAtlas {
 public:
  static constexpr int kPageWidth = 1024;
  static constexpr int kPageHeight = 512;
  static constexpr int kMaxPages = 8;
  static constexpr int kPadding = 1;  // empty pixels around each glyph, so filtering never bleeds

  // The one atlas of the program.
  static GlyphAtlas& Shared();

  struct Place {
    int page = 0;
    int x = 0, y = 0;  // the glyph's top-left, inside its padding
  };
  // Room for a w x h glyph, opening a page or clearing the atlas as needed; false for a glyph
  // larger than a page.
  bool Reserve(int w, int h, Place& place);
  // Writes the glyph's coverage (w x h bytes, rows top to bottom) where Reserve placed it.
  void Write(const Place& place, int w, int h, const uint8_t* coverage);

  int PageCount() const { return static_cast<int>(pages_.size()); }
  // Page 0 for a number out of range.
  const Image& Page(int page) const;
  uint32_t Generation() const { return generation_; }
  void Clear();

 private:
  struct Shelves {
    Image image;
    int x = 0, y = 0, height = 0;  // the open shelf
  };
  void OpenPage();
  static void Empty(Shelves& page);

  std::vector<std::unique_ptr<Shelves>> pages_;  // stable addresses: textures are keyed by them
  int open_ = -1;                                // the page being filled
  uint32_t generation_ = 1;
};

}  // namespace engine
