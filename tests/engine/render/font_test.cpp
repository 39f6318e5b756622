// The DejaVu faces through stb_truetype: loading, refusing what is not a font, and glyphs
// rasterised per pixel size into the glyph atlas.
#include "render/font.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace engine {
namespace {

// Throws instead of asserting, because gtest's ASSERT macros need a function that returns void.
// The exception fails the test with a message before a null font is used.
Font& Sans() {
  Font* font = Font::Get(FontFace::Sans);
  if (!font) throw std::runtime_error("DejaVu Sans is not installed (scripts/install-deps)");
  return *font;
}

// A tuple gives the rect both == and the < that std::set needs. The page is left out, so equal
// rects on different pages would compare as the same.
auto RectOf(const Font::Glyph& g) { return std::make_tuple(g.atlasRect.x, g.atlasRect.y, g.atlasRect.z, g.atlasRect.w); }

TEST(Font, EveryFaceLoadsWithSaneMetrics) {
  for (const auto& [face, name] : EnumNames<FontFace>::values) {
    Font* font = Font::Get(face);
    ASSERT_NE(font, nullptr) << name;
    EXPECT_GT(font->Ascent(40), 20.0f) << name;
    EXPECT_LT(font->Descent(40), 0.0f) << name;
    // Metrics scale linearly with the pixel size, so the height at 40 is twice that at 20 with no
    // rounding to whole pixels.
    EXPECT_NEAR(font->LineHeight(40), 2 * font->LineHeight(20), 1e-3f) << name;
    if (face == FontFace::SansMono) {
      EXPECT_EQ(font->Advance('W', 40), font->Advance('i', 40)) << name;
    } else {
      EXPECT_GT(font->Advance('W', 40), font->Advance('i', 40)) << name;
    }
  }
  EXPECT_NE(Font::Get(FontFace::Sans), Font::Get(FontFace::SansBold));
  EXPECT_EQ(Font::Get(FontFace::Sans), Font::Get(FontFace::Sans)) << "loaded once";
}

TEST(Font, RasterisesEachCharacterOncePerPixelSizeIntoTheAtlas) {
  Font& font = Sans();
  const Font::Glyph& w32 = font.Rasterize('W', 32);
  ASSERT_FALSE(w32.empty);
  EXPECT_EQ(RectOf(font.Rasterize('W', 32)), RectOf(w32)) << "cached, not drawn again";
  const Font::Glyph& w64 = font.Rasterize('W', 64);
  EXPECT_NE(RectOf(w64), RectOf(w32));
  // z is the rect's width. Glyph boxes are whole pixels, so doubling the size doubles the width
  // only to within a pixel or two.
  EXPECT_NEAR(w64.atlasRect.z, 2 * w32.atlasRect.z, 2);
  EXPECT_TRUE(font.Rasterize(' ', 32).empty);
  // The rect holds the glyph's coverage, one byte a pixel.
  const Image& atlas = Font::AtlasPage(w64.page);
  ASSERT_EQ(atlas.format, PixelFormat::Alpha8);
  // Counts the pixels more than about half covered, in a rect stored as x, y, width, height. A box
  // of 60 x 50 would need over 600 of them, which an empty or misplaced rect would not reach.
  int covered = 0;
  for (int y = w64.atlasRect.y; y < w64.atlasRect.y + w64.atlasRect.w; ++y) {
    for (int x = w64.atlasRect.x; x < w64.atlasRect.x + w64.atlasRect.z; ++x) {
      covered += atlas.pixels[static_cast<size_t>(y) * atlas.width + x] > 128 ? 1 : 0;
    }
  }
  EXPECT_GT(covered, w64.atlasRect.z * w64.atlasRect.w / 5);
}

TEST(Font, DrawsTurkishLettersAndTheEuroAndShowsMissingCharactersAsOneBox) {
  Font& font = Sans();
  std::set<std::tuple<int, int, int, int>> rects;
  for (uint32_t cp : {0x11Fu, 0x131u, 0x15Fu, 0x130u, 0x20ACu, uint32_t('?')}) {  // ğ ı ş İ € ?
    const Font::Glyph& g = font.Rasterize(cp, 30);
    ASSERT_FALSE(g.empty) << cp;
    rects.insert(RectOf(g));
  }
  EXPECT_EQ(rects.size(), 6u) << "each its own glyph";
  // Characters DejaVu Sans lacks (a Han ideograph, a private-use point) share its missing-glyph box.
  const Font::Glyph& han = font.Rasterize(0x4E2D, 30);
  const Font::Glyph& privateUse = font.Rasterize(0xE123, 30);
  EXPECT_FALSE(han.empty);
  EXPECT_EQ(han.min, privateUse.min);
  EXPECT_EQ(han.max, privateUse.max);
  EXPECT_EQ(font.Advance(0x4E2D, 30), font.Advance(0xE123, 30));
}

TEST(Font, AFileThatIsNotAFontIsRefused) {
  std::string error;
  EXPECT_EQ(Font::Load("/nonexistent/font.ttf", error), nullptr);
  EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos) << error;
  // On Linux a folder can be opened like a file and fails only when it is read, so this takes a
  // different route from the missing path above.
  EXPECT_EQ(Font::Load(Font::Directory(), error), nullptr) << "a folder";
  EXPECT_NE(error.find("cannot read the font " + Font::Directory()), std::string::npos) << error;
  // This file can be read, so the refusal has to come from looking at its contents, and the
  // message differs from the one for a failed read.
  const std::string notFont = std::string(SCRAPRUSH_TEST_DIR) + "/fixtures/sprites/broken.png";
  EXPECT_EQ(Font::Load(notFont, error), nullptr);
  EXPECT_NE(error.find("not a TrueType font"), std::string::npos) << error;
  EXPECT_NE(error.find(notFont), std::string::npos) << error;
  // error still holds the last refusal's text when this call starts, so success is judged by the
  // pointer alone.
  ASSERT_NE(Font::Load(Font::Directory() + "/" + Font::FileName(FontFace::Serif), error), nullptr) << error;
}

}  // namespace
}  // namespace engine
