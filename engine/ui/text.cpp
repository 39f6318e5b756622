/*
 * Turns a string into glyph quads through two caches. Layout() redoes the line layout when a
 * setting, the string or the box differs from laidOutWith_, and bumps layoutVersion_. Emit()
 * compares that version, along with the pixel size and the atlas generation, to decide whether
 * quads_ must be rebuilt, then places the quads in the element's rect on every call.
 */
#include "ui/text.h"

#include <algorithm>
#include <cmath>

#include "ui/draw_context.h"
#include "ui/rect_transform.h"

namespace engine::ui {

void Text::DeclareFields(FieldList<Text>& f) {
  Drawable::DeclareFields(f, Color{0.196f, 0.196f, 0.196f, 1.0f});
  f.Add("text", &Text::text);
  f.Add("font", &Text::font, FontFace::Sans);
  f.Add("fontSize", &Text::fontSize, 40.0f).MoreThan(0).AtMost(kMaxFontSize);
  f.Add("alignment", &Text::alignment, TextAlignment::UpperLeft);
  f.Add("wrap", &Text::wrap, true);
  f.Add("lineSpacing", &Text::lineSpacing, 1.0f).MoreThan(0).AtMost(kMaxLineSpacing);
}

const TextLayoutResult& Text::Layout() {
  const RectTransform* rt = rectTransform();
  const glm::vec2 box = rt ? rt->Size() : glm::vec2(0.0f);
  const float size = std::max(fontSize, 0.0f);
  Settings& s = laidOutWith_;
  // A new setting that affects layout must be added to Settings, to this comparison and to the
  // copies below, or changing it would keep returning the old result.
  if (hasLayout_ && s.text == text && s.font == font && s.size == size &&
      s.lineSpacing == lineSpacing && s.wrap == wrap && s.alignment == alignment && s.box == box) {
    return layout_;
  }
  s.text = text;  // reuses the string's storage: no allocation once it is large enough
  s.font = font;
  s.size = size;
  s.lineSpacing = lineSpacing;
  s.wrap = wrap;
  s.alignment = alignment;
  s.box = box;
  hasLayout_ = true;
  ++layoutVersion_;
  ReserveGlyphs(text.size());  // bytes: at least as many as the glyphs
  layout_.glyphs.clear();
  layout_.lineWidths.clear();
  layout_.size = glm::vec2(0.0f);
  if (const Font* f = Font::Get(font)) {
    TextLayoutParams p;
    p.size = size;
    p.lineSpacing = lineSpacing;
    p.wrap = wrap;
    p.alignment = alignment;
    p.box = box;
    LayOutText(*f, text, p, layout_);
  }
  return layout_;
}

// Measures afresh on each call and leaves the cached layout alone.
glm::vec2 Text::PreferredSize() const {
  const Font* f = Font::Get(font);
  return f ? MeasureText(*f, text, std::max(fontSize, 0.0f), lineSpacing) : glm::vec2(0.0f);
}

void Text::ReserveGlyphs(size_t count) {
  constexpr size_t kSpare = 4;
  constexpr size_t kLeast = 8;
  // Ten bytes reserve room for 14 glyphs, so the string can grow by four before the list must grow
  // again; one byte reserves 8.
  if (layout_.glyphs.capacity() < count || layout_.glyphs.capacity() < kLeast) {
    layout_.glyphs.reserve(std::max(kLeast, count + kSpare));
  }
  if (quads_.capacity() < layout_.glyphs.capacity()) quads_.reserve(layout_.glyphs.capacity());
  if (layout_.lineWidths.capacity() < 2) layout_.lineWidths.reserve(2);
}

void Text::RasterizeDigits(Font& font, int pixelSize) {
  if (digitsPixelSize_ == pixelSize && digitsFont_ == this->font && digitsGeneration_ == Font::AtlasGeneration()) return;
  // Leaves the digits key unset, so the digits are still rasterised once one appears in the
  // string.
  if (std::none_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) return;
  for (uint32_t digit = '0'; digit <= '9'; ++digit) font.Rasterize(digit, pixelSize);
  digitsPixelSize_ = pixelSize;
  digitsFont_ = this->font;
  digitsGeneration_ = Font::AtlasGeneration();
}

void Text::Emit(DrawContext& draw) {
  Font* f = Font::Get(font);
  if (!f || text.empty() || fontSize <= 0) return;
  const TextLayoutResult& layout = Layout();

  // Glyphs are rasterised at the size they appear on screen, ignoring the element's own scale
  // so that a scale tween does not fill the atlas with sizes.
  const float pixelsPerUnit = draw.PixelsPerUnit() > 0 ? draw.PixelsPerUnit() : 1.0f;
  // Font size 40 at 1.5 pixels per unit gives 60. The clamp bounds the glyph size in the atlas at
  // both ends.
  const int px = std::clamp(static_cast<int>(std::lround(fontSize * pixelsPerUnit)), 4, 256);
  // Colour and position are not part of this key because they are applied per quad below, so a
  // fade or a move reuses the quads.
  if (quadsLayoutVersion_ != layoutVersion_ || quadsPixelSize_ != px || quadsGeneration_ != Font::AtlasGeneration()) {
    quads_.clear();
    RasterizeDigits(*f, px);
    RasterizeGlyphs(*f, layout, fontSize, px, quads_);
    quadsLayoutVersion_ = layoutVersion_;
    quadsPixelSize_ = px;
    quadsGeneration_ = Font::AtlasGeneration();
  }

  const UiRect& r = draw.element().Rect();
  // Quads are relative to the text box's top-left corner, while the rect's min is its bottom-left,
  // hence x from min and y from Max().
  const glm::vec2 topLeft(r.min.x, r.Max().y);
  const Color c = DrawColor();
  for (const GlyphBox& q : quads_) {
    UiRect placed;
    placed.min = q.min + topLeft;
    placed.size = q.max - q.min;
    draw.AddRect(placed, q.uv, c, &Font::AtlasPage(q.page));
  }
}

}  // namespace engine::ui
