#pragma once
// TrueType fonts (the DejaVu family) through stb_truetype: the one font code of the program,
// shared by every world, behind UI texts and world-space labels alike. Layout (text_layout.h)
// works on the font's own metrics scaled to the requested size, never on rasterised pixels, so
// text measures and lays out the same headless and windowed. Glyphs are rasterised on demand,
// per pixel size, into the glyph atlas all faces share (glyph_atlas.h: single-channel pages of
// coverage) that the renderer uploads like any other image. A character the face lacks draws
// as its missing-glyph box.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include <glm/glm.hpp>

#include "core/enum_names.h"
#include "core/image.h"

namespace engine {

enum class FontFace { Sans, SansBold, SansCondensed, SansCondensedBold, SansMono, Serif };

class Font {
 public:
  // The font of a face, loaded on first use; null when its file cannot be read or is not a
  // font (logged once, naming the file).
  static Font* Get(FontFace face);
  // Loads a TrueType file; null with `error` naming the file and the cause.
  static std::unique_ptr<Font> Load(const std::string& path, std::string& error);
  // Where the font files are; the Debian DejaVu folder by default. Fonts already loaded stay.
  static void SetDirectory(std::string directory);
  static const std::string& Directory();
  static const char* FileName(FontFace face);

  ~Font();

  // Metrics of an em size, in the same units as the size. Descent is negative.
  float Ascent(float size) const;
  float Descent(float size) const;
  float LineGap(float size) const;
  float LineHeight(float size) const { return Ascent(size) - Descent(size) + LineGap(size); }
  float Advance(uint32_t codepoint, float size) const;
  float Kerning(uint32_t left, uint32_t right, float size) const;

  struct Glyph {
    bool empty = true;     // nothing to draw (a space)
    int page = 0;          // the glyph atlas page it is in
    glm::ivec4 atlasRect{0};  // x, y, width, height in the page, in pixels
    glm::vec2 min{0.0f};   // bitmap box relative to the pen on the baseline, pixels, y down
    glm::vec2 max{0.0f};
  };
  // The glyph rasterised at a pixel size (clamped to 4..256). The reference lasts until the
  // atlas generation changes.
  const Glyph& Rasterize(uint32_t codepoint, int pixelSize);
  // A page of the glyph atlas (GlyphAtlas::kPageWidth x kPageHeight, Alpha8).
  static const Image& AtlasPage(int page);
  // Changes whenever rasterised glyphs move (the atlas was cleared).
  static uint32_t AtlasGeneration();

 private:
  struct Impl;
  explicit Font(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

template <>
struct EnumNames<FontFace> {
  static constexpr std::pair<FontFace, const char*> values[] = {
      {FontFace::Sans, "Sans"},
      {FontFace::SansBold, "SansBold"},
      {FontFace::SansCondensed, "SansCondensed"},
      {FontFace::SansCondensedBold, "SansCondensedBold"},
      {FontFace::SansMono, "SansMono"},
      {FontFace::Serif, "Serif"},
  };
};

}  // namespace engine
