// The two atlases, without GL: where the sprite atlas puts pictures and when it gives up or
// starts over, and how the glyph atlas fills its pages and says which rows changed.
#include <gtest/gtest.h>

#include <set>

#include "render/glyph_atlas.h"
#include "render/sprite_atlas.h"

namespace engine {
namespace {

Image Sprite(int w, int h) {
  Image image;
  image.width = w;
  image.height = h;
  image.version = UniqueImageVersion();
  image.decode = [](std::vector<uint8_t>&, std::string&) { return false; };  // never called here
  return image;
}

TEST(SpriteAtlas, TakesSmallPicturesFromFilesOnly) {
  Image fromFile = Sprite(64, 64), large = Sprite(513, 10), square = Sprite(512, 512);
  Image made = Sprite(64, 64);
  made.pixels.assign(made.ByteCount(), 255);  // made at run time: may change
  made.decode = nullptr;
  Image coverage = Sprite(64, 64);
  coverage.format = PixelFormat::Alpha8;
  const std::pair<const Image*, bool> cases[] = {
      {&fromFile, true}, {&square, true}, {&large, false}, {&made, false}, {&coverage, false}};
  for (const auto& [image, takes] : cases) EXPECT_EQ(SpriteAtlas::Takes(*image), takes) << image->width;
}

// Slots keep a border on a grid of its width, so that mipmap texels stay inside their slot.
TEST(SpriteAtlas, SlotsSitOnTheBorderGridAndNeverOverlap) {
  SpriteAtlas atlas;
  std::vector<Image> images;
  for (int i = 0; i < 40; ++i) images.push_back(Sprite(20 + 23 * (i % 9), 10 + 17 * (i % 7)));
  struct Box {
    int page, x0, y0, x1, y1;
  };
  std::vector<Box> boxes;
  bool restarted = false;
  for (const Image& image : images) {
    const SpriteAtlas::Slot* slot = atlas.Add(&image, 1, restarted);
    ASSERT_NE(slot, nullptr) << image.width << " x " << image.height;
    ASSERT_FALSE(restarted);
    constexpr int b = SpriteAtlas::kBorder;
    EXPECT_EQ(slot->origin.x % b, 0);
    EXPECT_EQ(slot->origin.y % b, 0);
    boxes.push_back({slot->page, slot->origin.x - b, slot->origin.y - b, slot->origin.x + slot->size.x + b,
                     slot->origin.y + slot->size.y + b});
    EXPECT_GE(boxes.back().x0, 0);
    EXPECT_LE(boxes.back().x1, SpriteAtlas::kPageSize);
    EXPECT_LE(boxes.back().y1, SpriteAtlas::kPageSize);
  }
  for (size_t i = 0; i < boxes.size(); ++i) {
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      const Box &a = boxes[i], &c = boxes[j];
      const bool apart = a.page != c.page || a.x1 <= c.x0 || c.x1 <= a.x0 || a.y1 <= c.y0 || c.y1 <= a.y0;
      EXPECT_TRUE(apart) << i << " and " << j;
    }
  }
  // A picture's own corner (0, 0) and far corner (1, 1) in page coordinates.
  const SpriteAtlas::Slot* first = atlas.Find(&images[0]);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(SpriteAtlas::PageUv(*first, {0, 0}) * float(SpriteAtlas::kPageSize), glm::vec2(first->origin));
  EXPECT_EQ(SpriteAtlas::PageUv(*first, {1, 1}) * float(SpriteAtlas::kPageSize), glm::vec2(first->origin + first->size));
}

TEST(SpriteAtlas, WhenFullItGivesUpUntilEverySlotIsStaleThenStartsOver) {
  SpriteAtlas atlas;
  std::vector<Image> big;
  // 512 x 512 pictures take 528 x 528 with their border: one a page.
  bool restarted = false;
  for (int i = 0; i < SpriteAtlas::kMaxPages; ++i) {
    big.push_back(Sprite(512, 512));
  }
  for (const Image& image : big) ASSERT_NE(atlas.Add(&image, 10, restarted), nullptr);
  Image late = Sprite(512, 512);
  EXPECT_EQ(atlas.Add(&late, 20, restarted), nullptr) << "in use: drawn from its own texture";
  EXPECT_FALSE(restarted);
  atlas.Find(&big[0])->lastUsed = 200;
  EXPECT_EQ(atlas.Add(&late, 10 + SpriteAtlas::kStaleFrames + 50, restarted), nullptr) << "one slot still drawn";
  EXPECT_FALSE(restarted);
  const SpriteAtlas::Slot* slot = atlas.Add(&late, 200 + SpriteAtlas::kStaleFrames, restarted);
  ASSERT_NE(slot, nullptr);
  EXPECT_TRUE(restarted);
  EXPECT_EQ(atlas.SlotCount(), 1u);
  EXPECT_EQ(atlas.Find(&big[0]), nullptr);
}

TEST(SpriteAtlas, AnotherImageAtTheSameAddressIsNotFound) {
  SpriteAtlas atlas;
  Image image = Sprite(32, 32);
  bool restarted = false;
  ASSERT_NE(atlas.Add(&image, 1, restarted), nullptr);
  ASSERT_NE(atlas.Find(&image), nullptr);
  image.version = UniqueImageVersion();  // as a new sprite loaded where a freed one lived
  EXPECT_EQ(atlas.Find(&image), nullptr);
  atlas.Forget(&image);
  EXPECT_EQ(atlas.SlotCount(), 0u);
}

// Glyphs fill shelves downwards: the rows above the open shelf never change again, which lets
// the renderer upload only what a new glyph changed.
TEST(GlyphAtlas, PagesFillShelfByShelfAndSayWhichRowsMayStillChange) {
  GlyphAtlas atlas;
  constexpr int W = GlyphAtlas::kPageWidth, H = GlyphAtlas::kPageHeight, P = GlyphAtlas::kPadding;
  std::vector<uint8_t> coverage(30 * 40, 200);
  GlyphAtlas::Place a, b, c;
  ASSERT_TRUE(atlas.Reserve(30, 40, a));
  atlas.Write(a, 30, 40, coverage.data());
  const Image& page = atlas.Page(0);
  EXPECT_EQ(page.format, PixelFormat::Alpha8);
  EXPECT_EQ(page.pixels[static_cast<size_t>(a.y) * W + a.x], 200);
  EXPECT_EQ(page.growth.settledRows, 0);
  EXPECT_EQ(page.growth.usedRows, 40 + 2 * P);
  // A glyph too wide for what is left of the shelf starts the next one.
  ASSERT_TRUE(atlas.Reserve(W - 20, 10, b));
  EXPECT_EQ(b.y, 40 + 2 * P + P);
  EXPECT_EQ(page.growth.settledRows, 40 + 2 * P);
  EXPECT_EQ(page.growth.usedRows, 40 + 2 * P + 10 + 2 * P);
  // Pages open until kMaxPages are full; glyphs already placed stay where they are.
  const uint32_t generation = atlas.Generation();
  const Image* first = &atlas.Page(0);
  int pages = 1;
  while (atlas.Generation() == generation) {
    ASSERT_TRUE(atlas.Reserve(W - 2 * P, H / 4, c));
    pages = std::max(pages, c.page + 1);
  }
  EXPECT_EQ(pages, GlyphAtlas::kMaxPages);
  EXPECT_EQ(atlas.PageCount(), GlyphAtlas::kMaxPages);
  EXPECT_EQ(c.page, 0) << "cleared: the glyph that did not fit went to the first page";
  EXPECT_EQ(&atlas.Page(0), first) << "emptied in place";
  EXPECT_EQ(atlas.Page(1).pixels[0], 0);
  EXPECT_FALSE(atlas.Reserve(W, 10, c)) << "wider than a page with its padding";
  EXPECT_EQ(&atlas.Page(99), first);
}

}  // namespace
}  // namespace engine
