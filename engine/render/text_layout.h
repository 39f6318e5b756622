#pragma once
// Lines and glyph positions of a text in a box, from font metrics alone (see font.h). Lines
// break at '\n' and, when wrapping, before the word that would cross the box's width (a word
// wider than the box breaks between characters). Positions are in the units of the size (canvas
// units for UI texts, world units for labels) relative to the box's top-left corner, y up, so
// every baseline is below 0. RasterizeGlyphs then gives the boxes to draw at a pixel size.
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "core/enum_names.h"

namespace engine {

class Font;

enum class TextAlignment {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

struct PlacedGlyph {
  uint32_t codepoint = 0;
  glm::vec2 pen{0.0f};  // the pen on the baseline
};

struct TextLayoutParams {
  float size = 40.0f;           // em size, canvas units
  float lineSpacing = 1.0f;     // multiplies the font's line height
  bool wrap = true;
  TextAlignment alignment = TextAlignment::UpperLeft;
  glm::vec2 box{0.0f};          // width and height of the rect the text sits in
};

struct TextLayoutResult {
  std::vector<PlacedGlyph> glyphs;
  std::vector<float> lineWidths;
  glm::vec2 size{0.0f};  // widest line, height from the first ascent to the last descent
};

// Decodes UTF-8; a malformed sequence becomes U+FFFD.
void DecodeUtf8(std::string_view text, std::vector<uint32_t>& out);

void LayOutText(const Font& font, std::string_view text, const TextLayoutParams& params,
                TextLayoutResult& out);

// The size of a text laid out without wrapping.
glm::vec2 MeasureText(const Font& font, std::string_view text, float size, float lineSpacing = 1.0f);

// Where a laid-out glyph is drawn: its bitmap's box in layout units (y up), the glyph atlas
// page it is in and its rect there in texture coordinates, (u0, v0) at the glyph's top-left.
struct GlyphBox {
  glm::vec2 min{0.0f}, max{0.0f};
  int page = 0;
  glm::vec4 uv{0.0f};
};

// Rasterises the glyphs of `layout` (laid out at em `size`) at `pixelSize` pixels per em and
// appends the boxes of those that show (not spaces). The boxes hold until the atlas generation
// changes (Font::AtlasGeneration): if it changes during the call, rasterise them all again.
void RasterizeGlyphs(Font& font, const TextLayoutResult& layout, float size, int pixelSize,
                     std::vector<GlyphBox>& out);

template <>
struct EnumNames<TextAlignment> {
  using A = TextAlignment;
  static constexpr std::pair<A, const char*> values[] = {
      {A::UpperLeft, "UpperLeft"},     {A::UpperCenter, "UpperCenter"},   {A::UpperRight, "UpperRight"},
      {A::MiddleLeft, "MiddleLeft"},   {A::MiddleCenter, "MiddleCenter"}, {A::MiddleRight, "MiddleRight"},
      {A::LowerLeft, "LowerLeft"},     {A::LowerCenter, "LowerCenter"},   {A::LowerRight, "LowerRight"},
  };
};

}  // namespace engine
