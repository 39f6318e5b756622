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
  constexpr int kSide = SpriteAtlas::kMaxSide;
  Image fromFile = Sprite(64, 64), large = Sprite(kSide + 1, 10), square = Sprite(kSide, kSide);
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
  for (const Image& image : images) {
    const SpriteAtlas::Slot* slot = atlas.Add(&image, 1);
    ASSERT_NE(slot, nullptr) << image.width << " x " << image.height;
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

// The pictures a race on Level 4 draws, in the order it first draws them: the menu's gear and
// bar ends, the flags, bars, icons and pills at the start, the joystick, then the vehicle icons
// as the racers evolve. Packed in shelves they took two pages (the last icons opened the
// second); they come to about two thirds of one.
TEST(SpriteAtlas, ARacesPicturesShareOnePage) {
  const glm::ivec2 sizes[] = {{140, 140}, {8, 56},    {28, 56},   {28, 56},   {160, 100}, {160, 100},
                              {160, 100}, {160, 100}, {160, 100}, {160, 100}, {160, 100}, {160, 100},
                              {240, 40},  {240, 32},  {128, 128}, {128, 128}, {96, 96},   {280, 96},
                              {280, 100}, {96, 96},   {136, 136}, {440, 124}, {60, 60},   {300, 300},
                              {150, 150}, {128, 128}, {128, 128}, {128, 128}, {128, 128}, {128, 128}};
  SpriteAtlas atlas;
  std::vector<Image> images;
  for (glm::ivec2 size : sizes) images.push_back(Sprite(size.x, size.y));
  for (const Image& image : images) {
    const SpriteAtlas::Slot* slot = atlas.Add(&image, 1);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->page, 0) << image.width << " x " << image.height;
  }
  EXPECT_EQ(atlas.PageCount(), 1);
}

// Pictures of the largest size the atlas takes fill a page each with their border.
TEST(SpriteAtlas, APageNoLongerDrawnFromStartsOverBeforeAnotherOpens) {
  constexpr int kSide = SpriteAtlas::kMaxSide;
  constexpr uint64_t kStale = SpriteAtlas::kStaleFrames;
  SpriteAtlas atlas;
  Image menu = Sprite(kSide, kSide), race = Sprite(kSide, kSide), end = Sprite(kSide, kSide);
  ASSERT_EQ(atlas.Add(&menu, 10)->page, 0);
  ASSERT_EQ(atlas.Add(&race, 20)->page, 1) << "page 0 is drawn from: another opens";
  atlas.Find(&race)->lastUsed = 10 + kStale;
  const SpriteAtlas::Slot* slot = atlas.Add(&end, 10 + kStale);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->page, 0) << "not drawn for kStaleFrames: it takes the new picture";
  EXPECT_EQ(atlas.PageCount(), 2);
  EXPECT_EQ(atlas.Find(&menu), nullptr);
  ASSERT_NE(atlas.Find(&race), nullptr);
  EXPECT_EQ(atlas.Find(&race)->page, 1);
}

TEST(SpriteAtlas, WithEveryPageDrawnFromAPictureGetsNoSlotUntilOneIsStale) {
  constexpr int kSide = SpriteAtlas::kMaxSide;
  constexpr uint64_t kStale = SpriteAtlas::kStaleFrames;
  SpriteAtlas atlas;
  std::vector<Image> big;
  for (int i = 0; i < SpriteAtlas::kMaxPages; ++i) big.push_back(Sprite(kSide, kSide));
  for (const Image& image : big) ASSERT_NE(atlas.Add(&image, 10), nullptr);
  Image late = Sprite(kSide, kSide);
  EXPECT_EQ(atlas.Add(&late, 20), nullptr) << "in use: drawn from its own texture";
  for (const Image& image : big) atlas.Find(&image)->lastUsed = 200;
  atlas.Find(&big.back())->lastUsed = 150;
  EXPECT_EQ(atlas.Add(&late, 149 + kStale), nullptr) << "every page drawn from within kStaleFrames";
  const SpriteAtlas::Slot* slot = atlas.Add(&late, 150 + kStale);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->page, SpriteAtlas::kMaxPages - 1);
  EXPECT_EQ(atlas.PageCount(), SpriteAtlas::kMaxPages);
  EXPECT_EQ(atlas.SlotCount(), static_cast<size_t>(SpriteAtlas::kMaxPages));
  EXPECT_EQ(atlas.Find(&big.back()), nullptr);
}

TEST(SpriteAtlas, AnotherImageAtTheSameAddressIsNotFound) {
  SpriteAtlas atlas;
  Image image = Sprite(32, 32);
  ASSERT_NE(atlas.Add(&image, 1), nullptr);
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
