#pragma once
// TrueType text for everything that draws words: UI texts and world-space labels share it.
//
// A Font bakes one atlas (an Image: white RGB, coverage in alpha) at a fixed pixel height with
// stb_truetype, covering ASCII, Latin-1 and Latin Extended-A (the Turkish letters among them);
// other characters show as '?'. Text of any size is drawn by scaling the baked glyphs.
//
// Layout works in screen-like space: origin at the top-left of the text block, y down, units
// of pixels at the requested size. A world-space user flips y and scales to world units.
//
//   const Font* font = Font::Default();
//   std::vector<GlyphQuad> quads;
//   glm::vec2 size = font->Layout("3/10", {.size = 28, .align = TextAlign::Center}, quads);
//   for (const GlyphQuad& q : quads) ...  // q.min/q.max in pixels, q.uvMin/q.uvMax in the atlas
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "core/enum_names.h"
#include "render/image.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

template <>
struct EnumNames<TextAlign> {
  static constexpr std::pair<TextAlign, const char*> values[] = {
      {TextAlign::Left, "Left"}, {TextAlign::Center, "Center"}, {TextAlign::Right, "Right"}};
};

struct TextLayout {
  float size = 32.0f;          // pixel height of a line's em box
  TextAlign align = TextAlign::Left;
  float wrapWidth = 0.0f;      // > 0: break lines at spaces to stay within this width
  float lineSpacing = 1.0f;    // multiplies the font's line height
};

struct GlyphQuad {
  glm::vec2 min{0.0f}, max{0.0f};      // top-left and bottom-right, y down
  glm::vec2 uvMin{0.0f}, uvMax{0.0f};  // in the atlas, v down
};

class Font {
 public:
  ~Font();
  // Loads a TrueType file. The message names the file and the cause.
  static std::shared_ptr<const Font> Load(const std::string& file, std::string& error);
  // DejaVu Sans (Bold when asked) from the system font folder, loaded once; nullptr (with one
  // log line) when the font is not installed.
  static const Font* Default(bool bold = false);

  const Image& Atlas() const { return atlas_; }
  float Ascent(float size) const { return ascent_ * size / kBakeSize; }
  float LineHeight(float size) const { return lineHeight_ * size / kBakeSize; }

  // Lays out `utf8` (with '\n' breaks) and appends its glyph quads; returns the block's size
  // (width of the widest line, or wrapWidth when set; height of all lines).
  glm::vec2 Layout(std::string_view utf8, const TextLayout& layout, std::vector<GlyphQuad>& out) const;
  glm::vec2 Measure(std::string_view utf8, const TextLayout& layout) const;

  static constexpr float kBakeSize = 48.0f;

 private:
  Font() = default;
  struct Glyph {
    float x0, y0, x1, y1;      // offsets from the pen, at bake size, y down
    float u0, v0, u1, v1;
    float advance;
    int index = 0;             // glyph index in the font, for kerning
  };
  struct Line {
    size_t begin, end;  // byte range
    float width;
  };
  const Glyph& GlyphFor(uint32_t codepoint) const;
  float Kerning(const Glyph& a, const Glyph& b) const;
  void BreakLines(std::string_view utf8, const TextLayout& layout, std::vector<Line>& lines) const;
  float LineWidth(std::string_view utf8, size_t begin, size_t end) const;

  std::vector<uint8_t> data_;
  struct Info;
  std::unique_ptr<Info> info_;
  float scale_ = 1.0f;  // font units -> bake pixels
  std::vector<Glyph> glyphs_;  // by codepoint, 0..kLastCodepoint
  float ascent_ = 0.0f, lineHeight_ = 0.0f;
  Image atlas_;
};

// Decodes one UTF-8 character at `i` and advances `i`; malformed bytes read as U+FFFD.
uint32_t NextCodepoint(std::string_view utf8, size_t& i);

}  // namespace engine
