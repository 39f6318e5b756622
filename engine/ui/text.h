#pragma once
// A text: a string in a TrueType face, size (em, canvas units), colour and alignment inside
// the element's rect. Layout is redone only when the string, the settings or the rect change.
// The fonts and the layout are render's (render/font.h, render/text_layout.h), shared with
// world-space labels.
#include <string>
#include <vector>

#include "core/component_type.h"
#include "core/fields.h"
#include "ui/drawable.h"
#include "render/font.h"
#include "render/text_layout.h"
#include "ui/ui_rect.h"

namespace engine::ui {

// Text's setting types, also by their UI names.
using engine::FontFace;
using engine::TextAlignment;

class Text final : public Drawable {
 public:
  static constexpr double kMaxFontSize = 1000;  // canvas units
  static constexpr double kMaxLineSpacing = 100;

  static void DeclareFields(FieldList<Text>& f);

  std::string text;
  FontFace font = FontFace::Sans;
  float fontSize = 40.0f;
  TextAlignment alignment = TextAlignment::UpperLeft;
  bool wrap = true;
  float lineSpacing = 1.0f;

  void SetText(std::string value) { text = std::move(value); }

  // The lines and glyphs for the current string, settings and rect (empty without the font).
  const TextLayoutResult& Layout();
  // The size the string needs on one line per '\n' (no wrapping).
  glm::vec2 PreferredSize() const;

  void Emit(DrawContext& draw) override;

 private:
  struct Settings {
    std::string text;
    FontFace font = FontFace::Sans;
    float size = 0, lineSpacing = 0;
    bool wrap = false;
    TextAlignment alignment = TextAlignment::UpperLeft;
    glm::vec2 box{-1.0f};
  };
  TextLayoutResult layout_;
  Settings laidOutWith_;
  bool hasLayout_ = false;
  uint64_t layoutVersion_ = 0;

  // Makes room in the glyph lists for `count` glyphs and a few more, so that a counter going
  // from 9 to 10 grows no list in play.
  void ReserveGlyphs(size_t count);
  // A text with a digit in it is a count or a time that changes in play: all ten digits are
  // rasterised the first time it shows at a size, not one by one as they first turn up.
  void RasterizeDigits(Font& font, int pixelSize);

  std::vector<GlyphBox> quads_;  // texture coordinates normalised
  uint64_t quadsLayoutVersion_ = 0;
  int quadsPixelSize_ = 0;
  uint32_t quadsGeneration_ = 0;
  int digitsPixelSize_ = 0;  // the size all digits were rasterised at, with digitsGeneration_
  uint32_t digitsGeneration_ = 0;
  FontFace digitsFont_ = FontFace::Sans;
};

}  // namespace engine::ui
