// Text layout from font metrics: UTF-8, line breaking, wrapping, alignment, measuring, and
// the glyph boxes rasterised for a laid-out text.
#include "render/text_layout.h"

#include <gtest/gtest.h>

#include "render/font.h"

namespace engine {
namespace {

TEST(Utf8, DecodesCharactersAndReplacesMalformedBytes) {
  struct Case {
    std::string text;
    std::vector<uint32_t> cps;
  };
  const Case cases[] = {
      {"Level 3", {'L', 'e', 'v', 'e', 'l', ' ', '3'}},
      {"\xC3\xBC\xE2\x82\xAC\xF0\x9F\x9A\x97", {0xFC, 0x20AC, 0x1F697}},  // ü € 🚗
      {"a\xC3", {'a', 0xFFFD}},                                            // cut short
      {"\xC0\xAF", {0xFFFD, 0xFFFD}},                                      // overlong '/'
      {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},                          // a surrogate
      {"\xFF", {0xFFFD}},
      {"a\xC4\x9F", {'a', 0x11F}},                                          // ğ
      {"\xF0\x9F\x98\x80", {0x1F600}},
      {"\xC4", {0xFFFD}},                                                  // cut off
      {"\xC4" "A", {0xFFFD, 'A'}},                                          // not a continuation byte
  };
  std::vector<uint32_t> out;
  for (const Case& c : cases) {
    DecodeUtf8(c.text, out);
    EXPECT_EQ(out, c.cps) << c.text;
  }
}

class TextLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    font = Font::Get(FontFace::Sans);
    ASSERT_NE(font, nullptr) << "DejaVu fonts missing: scripts/install-deps installs fonts-dejavu-core";
  }
  Font* font = nullptr;
};

TEST_F(TextLayout, WrapsAtWordsAndAlignsInsideTheBox) {
  TextLayoutParams p;
  p.size = 40;
  p.box = {300, 400};
  p.alignment = TextAlignment::UpperRight;
  TextLayoutResult r;
  LayOutText(*font, "Collect the pieces and evolve your vehicle", p, r);
  ASSERT_GT(r.lineWidths.size(), 2u);
  for (float w : r.lineWidths) EXPECT_LE(w, 300.0f);
  // Right-aligned: every line ends at the box's right edge.
  std::vector<float> lineStarts;
  float lastBaseline = 1.0f;
  for (const PlacedGlyph& g : r.glyphs) {
    if (g.pen.y != lastBaseline) lineStarts.push_back(g.pen.x);
    lastBaseline = g.pen.y;
  }
  ASSERT_EQ(lineStarts.size(), r.lineWidths.size());
  for (size_t i = 0; i < lineStarts.size(); ++i) EXPECT_NEAR(lineStarts[i], 300 - r.lineWidths[i], 1e-3);
  // No space starts or ends a line.
  for (size_t i = 0; i + 1 < r.glyphs.size(); ++i) {
    if (r.glyphs[i + 1].pen.y != r.glyphs[i].pen.y) {
      EXPECT_NE(r.glyphs[i].codepoint, uint32_t(' '));
      EXPECT_NE(r.glyphs[i + 1].codepoint, uint32_t(' '));
    }
  }

  // Centred both ways: the block sits in the middle of the box.
  p.alignment = TextAlignment::MiddleCenter;
  p.wrap = false;
  LayOutText(*font, "Level 3", p, r);
  ASSERT_EQ(r.lineWidths.size(), 1u);
  EXPECT_NEAR(r.glyphs.front().pen.x, (300 - r.lineWidths[0]) / 2, 1e-3);
  const float ascent = font->Ascent(40);
  EXPECT_NEAR(r.glyphs.front().pen.y, -(400 - r.size.y) / 2 - ascent, 1e-3);
  // One line is ascent to descent tall; the measure agrees with the laid-out size.
  EXPECT_NEAR(r.size.y, ascent - font->Descent(40), 1e-3);
  EXPECT_EQ(MeasureText(*font, "Level 3", 40), r.size);
  // Twice the size, twice the width.
  EXPECT_NEAR(MeasureText(*font, "Level 3", 80).x, 2 * r.size.x, 1e-3);
}

TEST_F(TextLayout, BreaksAtNewlinesAndInsideWordsWiderThanTheBox) {
  TextLayoutParams p;
  p.size = 40;
  p.box = {100, 400};
  TextLayoutResult r;
  LayOutText(*font, "ab\nWWWWWWWWWW", p, r);
  ASSERT_GE(r.lineWidths.size(), 3u);
  for (float w : r.lineWidths) EXPECT_LE(w, 100.0f);
  EXPECT_EQ(r.glyphs.size(), 12u);  // every character drawn, the newline not
}

TEST_F(TextLayout, LinesAlignWithinTheirBlockAndStackDownwards) {
  const glm::vec2 block = MeasureText(*font, "I\nWWWW", 40);
  EXPECT_NEAR(block.y, font->LineHeight(40) + font->Ascent(40) - font->Descent(40), 1e-3);
  TextLayoutParams p;
  p.size = 40;
  p.box = block;
  p.alignment = TextAlignment::UpperCenter;
  TextLayoutResult r;
  LayOutText(*font, "I\nWWWW", p, r);
  std::vector<GlyphBox> boxes;
  RasterizeGlyphs(*font, r, 40, 40, boxes);
  ASSERT_EQ(boxes.size(), 5u);
  EXPECT_NEAR((boxes[0].min.x + boxes[0].max.x) * 0.5f, block.x * 0.5f, 3.0f);
  EXPECT_LT(boxes[1].max.y, boxes[0].min.y + 1.0f) << "the second line is below the first";
  p.alignment = TextAlignment::UpperRight;
  LayOutText(*font, "I\nWWWW", p, r);
  boxes.clear();
  RasterizeGlyphs(*font, r, 40, 40, boxes);
  EXPECT_NEAR(boxes[0].max.x, block.x, 4.0f);
}

TEST_F(TextLayout, WrappedLinesStayWithinTheWidthDrawnAsWellAsMeasured) {
  TextLayoutParams p;
  p.size = 20;
  p.box = {80, 200};
  TextLayoutResult r;
  LayOutText(*font, "one two three four five", p, r);
  EXPECT_GE(r.lineWidths.size(), 3u);
  EXPECT_GE(r.size.y, 2 * font->LineHeight(20) + font->Ascent(20) - font->Descent(20) - 1e-3f);
  std::vector<GlyphBox> boxes;
  RasterizeGlyphs(*font, r, 20, 20, boxes);
  for (const GlyphBox& b : boxes) EXPECT_LE(b.max.x, 80.5f);
}

TEST_F(TextLayout, GlyphBoxesScaleWithTheSizeWhateverThePixelSize) {
  TextLayoutResult r;
  TextLayoutParams p;
  p.size = 32;
  p.wrap = false;
  LayOutText(*font, "Hi there", p, r);
  ASSERT_EQ(r.glyphs.size(), 8u);
  EXPECT_EQ(MeasureText(*font, "Hi there", 32), r.size);
  EXPECT_NEAR(MeasureText(*font, "Hi there", 64).x, 2 * r.size.x, 1e-3);
  EXPECT_NEAR(MeasureText(*font, "Hi there", 64).y, 2 * r.size.y, 1e-3);

  std::vector<GlyphBox> sharp, coarse;
  RasterizeGlyphs(*font, r, 32, 128, sharp);
  RasterizeGlyphs(*font, r, 32, 16, coarse);
  ASSERT_EQ(sharp.size(), 7u);  // the space draws nothing
  ASSERT_EQ(coarse.size(), 7u);
  for (size_t i = 0; i < sharp.size(); ++i) {
    if (i > 0) {
      EXPECT_GT(sharp[i].min.x, sharp[i - 1].min.x);
    }
    // Inside the block: below its top (0), above its bottom.
    EXPECT_LE(sharp[i].max.y, 0.5f);
    EXPECT_GE(sharp[i].min.y, -r.size.y - 0.5f);
    // The same place in layout units at either pixel size, to within a bitmap pixel of the
    // coarse one; the atlas rect holds the bitmap at its own size.
    EXPECT_NEAR(sharp[i].min.x, coarse[i].min.x, 2.0f);
    EXPECT_NEAR(sharp[i].max.y, coarse[i].max.y, 2.0f);
    EXPECT_GT(sharp[i].uv.z - sharp[i].uv.x, 3 * (coarse[i].uv.z - coarse[i].uv.x));
  }
}

}  // namespace
}  // namespace engine
