#pragma once
// Where the renderer keeps small pictures: packed together in a few shared pages, so that a
// canvas drawing many sprites (every racer's bars, icons, buttons) binds one texture and draws
// in one call instead of one per change of picture.
//
// What it packs: sprites (pictures decoded from their files, which never change) up to a size;
// pictures made at run time and large ones keep textures of their own. Each picture sits in a
// slot with a border of its own edge texels repeated around it, wide enough for filtering and
// for the mipmap levels the pages have (kMipLevels), and slots lie on a grid of that border's
// width so that each level's texels stay within their slot. Slots are packed in shelves and
// never move. When every page is full, the atlas starts over if none of its slots has been
// drawn for a while (after a change of scene: the pictures drawn from then on are packed
// again as they come); otherwise the picture is drawn from a texture of its own.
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
  // A new slot for `image` (which Takes), in frame `frame`; null when there is no room. When
  // `restarted` comes back true every earlier slot is gone: the pages hold nothing any more.
  Slot* Add(const Image* image, uint64_t frame, bool& restarted);

  // Gives up the slot of `image` (its picture could not be had); its room stays unused.
  void Forget(const Image* image) { slots_.erase(image); }

  int PageCount() const { return static_cast<int>(pages_.size()); }
  size_t SlotCount() const { return slots_.size(); }
  // Texture coordinates of a point (u, v in 0..1 over the picture) in its page.
  static glm::vec2 PageUv(const Slot& slot, glm::vec2 uv);
  void Clear();

 private:
  struct Shelves {
    int x = 0, y = 0, height = 0;  // the open shelf, in texels
  };
  bool Place(glm::ivec2 padded, int& page, glm::ivec2& at);

  std::vector<Shelves> pages_;
  std::unordered_map<const Image*, Slot> slots_;
};

}  // namespace engine
