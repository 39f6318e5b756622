#include "render/font.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

const Font& Sans() {
  const Font* font = Font::Default();
  if (!font) throw std::runtime_error("DejaVu Sans is not installed");
  return *font;
}

TEST(Font, LaysOutOneQuadPerVisibleCharacterAndScalesWithSize) {
  std::vector<GlyphQuad> quads;
  const glm::vec2 small = Sans().Layout("Hi there", {.size = 32}, quads);
  EXPECT_EQ(quads.size(), 7u);  // the space draws nothing
  for (size_t i = 1; i < quads.size(); ++i) EXPECT_GT(quads[i].min.x, quads[i - 1].min.x);
  const glm::vec2 big = Sans().Measure("Hi there", {.size = 64});
  EXPECT_NEAR(big.x, 2 * small.x, 0.5f);
  EXPECT_NEAR(big.y, 2 * small.y, 0.5f);
  EXPECT_NEAR(small.y, Sans().LineHeight(32), 1e-3f);
  // Glyphs hang below the top and sit in the atlas.
  for (const GlyphQuad& q : quads) {
    EXPECT_GE(q.min.y, 0.0f);
    EXPECT_LE(q.max.y, small.y);
    EXPECT_GE(q.uvMin.x, 0.0f);
    EXPECT_LE(q.uvMax.y, 1.0f);
  }
}

TEST(Font, AlignsLinesWithinTheBlock) {
  std::vector<GlyphQuad> quads;
  const glm::vec2 size = Sans().Layout("I\nWWWW", {.size = 40, .align = TextAlign::Center}, quads);
  ASSERT_EQ(quads.size(), 5u);
  EXPECT_NEAR(size.y, 2 * Sans().LineHeight(40), 1e-3f);
  EXPECT_NEAR((quads[0].min.x + quads[0].max.x) * 0.5f, size.x * 0.5f, 3.0f);
  quads.clear();
  Sans().Layout("I\nWWWW", {.size = 40, .align = TextAlign::Right}, quads);
  EXPECT_NEAR(quads[0].max.x, size.x, 4.0f);
  EXPECT_GT(quads[1].min.y, quads[0].min.y);  // the second line is below
}

TEST(Font, WrapsAtSpacesToStayWithinTheWidth) {
  std::vector<GlyphQuad> quads;
  const TextLayout layout{.size = 20, .wrapWidth = 80};
  const glm::vec2 size = Sans().Layout("one two three four five", layout, quads);
  EXPECT_EQ(size.x, 80.0f);
  EXPECT_GE(size.y, 3 * Sans().LineHeight(20) - 1e-3f);
  for (const GlyphQuad& q : quads) EXPECT_LE(q.max.x, 80.5f);
  // A word longer than the width keeps its own line rather than breaking.
  EXPECT_NEAR(Sans().Measure("Supercalifragilistic", layout).y, Sans().LineHeight(20), 1e-3f);
}

TEST(Font, DecodesUtf8AndDrawsTurkishLetters) {
  struct Case {
    const char* text;
    std::vector<uint32_t> codepoints;
  };
  const Case cases[] = {
      {"a\xC4\x9F", {'a', 0x11F}},        // ğ
      {"\xE2\x82\xAC", {0x20AC}},         // €
      {"\xF0\x9F\x98\x80", {0x1F600}},
      {"\xC4", {0xFFFD}},                 // cut off
      {"\xC4" "A", {0xFFFD, 'A'}},        // not a continuation byte
      {"\xFF", {0xFFFD}},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> got;
    const std::string_view s(c.text);
    for (size_t i = 0; i < s.size();) got.push_back(NextCodepoint(s, i));
    EXPECT_EQ(got, c.codepoints) << c.text;
  }
  std::vector<GlyphQuad> turkish, unknown, question;
  Sans().Layout("\xC4\x9F\xC4\xB1\xC5\x9F\xC4\xB0", {.size = 30}, turkish);  // ğışİ
  ASSERT_EQ(turkish.size(), 4u);
  for (size_t i = 1; i < 4; ++i) EXPECT_NE(turkish[i].uvMin, turkish[0].uvMin);
  Sans().Layout("\xE2\x82\xAC", {.size = 30}, unknown);
  Sans().Layout("?", {.size = 30}, question);
  ASSERT_EQ(unknown.size(), 1u);
  EXPECT_EQ(unknown[0].uvMin, question[0].uvMin);  // outside the baked range: '?'
}

TEST(Font, AFileThatIsNotAFontIsRefused) {
  std::string error;
  EXPECT_EQ(Font::Load("/nonexistent/font.ttf", error), nullptr);
  EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
  const std::string notFont = std::string(SCRAPRUSH_TEST_DIR) + "/fixtures/sprites/broken.png";
  EXPECT_EQ(Font::Load(notFont, error), nullptr);
  EXPECT_NE(error.find("not a TrueType font"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
