#pragma once
// Where the renderer keeps small pictures: packed together in a few shared pages, so that a
// canvas drawing many sprites (every racer's bars, icons, buttons) binds one texture and draws
// in one call instead of one per change of picture.
//
// What it packs: sprites (pictures decoded from their files, which never change) up to a size;
// pictures made at run time and large ones keep textures of their own. Each picture sits in a
// slot with a border of its own edge texels repeated around it, wide enough for filtering and
// for the mipmap levels the pages have (kMipLevels), and slots lie on a grid of that border's
// width so that each level's texels stay within their slot. Slots are packed bottom-left on
// a skyline (each picture at the lowest place its width finds free above the pictures already
// there, which fills a page about a third fuller than shelves) and never move. Pages are opened one at a time, and before another is opened a page none of
// whose slots has been drawn for a while (the menu's, once a race has started) starts over
// and takes the new pictures, so that the memory held follows the pictures in use. With every
// page full and in use, a picture is drawn from a texture of its own.
//
// This part holds no GL state: the renderer makes the pages' textures and fills the slots.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "core/image.h"

namespace engine {

class SpriteAtlas {
 public:
  static constexpr int kPageSize = 1024;
  static constexpr int kMaxPages = 2;
  static constexpr int kMipLevels = 4;                    // level 0 and three smaller
  static constexpr int kBorder = 1 << (kMipLevels - 1);   // texels of repeated edge: 1 at the last level
  static constexpr int kMaxSide = 512;                    // larger pictures are drawn on their own
  static constexpr uint64_t kStaleFrames = 300;           // a slot not drawn for this long may go

  struct Slot {
    int page = 0;
    glm::ivec2 origin{0};  // the picture's top-left texel, inside its border
    glm::ivec2 size{0};
    uint32_t version = 0;  // of the image packed here
    uint64_t lastUsed = 0;
  };

  // Whether an image is one for the atlas: a picture from a file, within kMaxSide.
  static bool Takes(const Image& image);

  // The slot of `image` as it is now, or null.
  Slot* Find(const Image* image);
  // A new slot for `image` (which Takes), in frame `frame`; null when there is no room. The
  // slots of a page that starts over for it are gone (Find no longer has them).
  Slot* Add(const Image* image, uint64_t frame);

  // Gives up the slot of `image` (its picture could not be had); its room stays unused.
  void Forget(const Image* image) { slots_.erase(image); }

  int PageCount() const { return static_cast<int>(pages_.size()); }
  size_t SlotCount() const { return slots_.size(); }
  // Texture coordinates of a point (u, v in 0..1 over the picture) in its page.
  static glm::vec2 PageUv(const Slot& slot, glm::vec2 uv);

 private:
  // The top of what a page holds, left to right: spans of columns, each as high as its
  // tallest picture, covering the page's width.
  struct Span {
    int x = 0, top = 0, width = 0;
  };
  using Skyline = std::vector<Span>;
  static Skyline EmptyPage() { return {Span{0, 0, kPageSize}}; }
  static bool PlaceIn(Skyline& page, glm::ivec2 padded, glm::ivec2& at);
  // A page none of whose slots has been drawn since kStaleFrames before `frame`, or -1.
  int StalePage(uint64_t frame) const;

  std::vector<Skyline> pages_;
  std::unordered_map<const Image*, Slot> slots_;
};

}  // namespace engine
