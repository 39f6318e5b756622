/*
 * Turns UTF-8 text into placed glyphs, and those into textured boxes. LayOutText decodes the text,
 * has BreakLines fill the line ranges, advances and kerning, then walks each line with a pen over
 * those same arrays, so the widths used for aligning match the glyph positions. RasterizeGlyphs
 * takes that result and finds each glyph's bitmap in the atlas. The scratch vectors are kept per
 * thread and reused by the next call.
 */
#include "render/text_layout.h"

#include <algorithm>

#include "render/font.h"
#include "render/glyph_atlas.h"

namespace engine {

// The lead byte gives the count of continuation bytes and the top bits; each continuation adds six
// more. E2 82 AC goes 0x2, 0x82, 0x20AC.
void DecodeUtf8(std::string_view text, std::vector<uint32_t>& out) {
  out.clear();
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char c = s[i];
    int extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      extra = 3;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The last byte needed is at i + extra, so a sequence cut off by the end of the text fails
    // before it is read.
    bool ok = i + static_cast<size_t>(extra) < n;
    for (int k = 1; ok && k <= extra; ++k) {
      const unsigned char cc = s[i + static_cast<size_t>(k)];
      if ((cc & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (ok && (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    // Only the lead byte is skipped, so a good character after a broken one survives: C3 41 gives
    // U+FFFD, then 'A'.
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
}

namespace {

struct Line {
  size_t begin = 0, end = 0;  // codepoint range, without the break character
  float width = 0.0f;
};

// Splits codepoints into lines. adv[i] is a codepoint's advance, kern[i] the kerning with
// the codepoint before it on the same line.
void BreakLines(const Font& font, const std::vector<uint32_t>& cps, float size, float wrapWidth,
                std::vector<Line>& lines, std::vector<float>& adv, std::vector<float>& kern) {
  const size_t n = cps.size();
  lines.clear();
  adv.resize(n);
  kern.assign(n, 0.0f);
  for (size_t i = 0; i < n; ++i) adv[i] = cps[i] == '\n' ? 0.0f : font.Advance(cps[i], size);
  // The first codepoint of a line has no left neighbour, so its kerning is 0. Kerning therefore
  // depends on where the line begins and is worked out again after a break.
  auto kernAt = [&](size_t i, size_t begin) {
    return i > begin ? font.Kerning(cps[i - 1], cps[i], size) : 0.0f;
  };

  Line line;
  size_t lastSpace = SIZE_MAX;  // the last space on the current line
  for (size_t i = 0; i < n; ++i) {
    const uint32_t cp = cps[i];
    if (cp == '\n') {
      line.end = i;
      lines.push_back(line);
      line = Line{i + 1, i + 1, 0.0f};
      lastSpace = SIZE_MAX;
      continue;
    }
    kern[i] = kernAt(i, line.begin);
    // A space never starts a wrap; it may hang past the box and is trimmed at the end. The test i
    // > line.begin lets a line's first codepoint stand even when it alone is wider than the box.
    if (wrapWidth > 0 && cp != ' ' && i > line.begin && line.width + kern[i] + adv[i] > wrapWidth) {
      if (lastSpace != SIZE_MAX) {
        // Break at the last space: it ends the line and is not drawn.
        Line done{line.begin, lastSpace, 0.0f};
        for (size_t k = done.begin; k < done.end; ++k) done.width += kern[k] + adv[k];
        lines.push_back(done);
        line = Line{lastSpace + 1, lastSpace + 1, 0.0f};
        // The part of the word already read moves to the new line. With advances of 10, no kerning
        // and a width of 45, "ab cd" crosses at 'd' (40 + 10): "ab" is closed at 20 and the new
        // line holds 'c' at 10 before 'd' is added.
        for (size_t k = line.begin; k < i; ++k) {
          kern[k] = kernAt(k, line.begin);
          line.width += kern[k] + adv[k];
        }
      } else {
        // A word wider than the box: break between characters.
        line.end = i;
        lines.push_back(line);
        line = Line{i, i, 0.0f};
      }
      // The old space now lies before the line's start and must not be used for a second break.
      lastSpace = SIZE_MAX;
      kern[i] = kernAt(i, line.begin);
    }
    if (cp == ' ') lastSpace = i;
    line.width += kern[i] + adv[i];
  }
  // The last line is added even when empty, so empty text still gives one line and lines.size() -
  // 1 in LayOutText cannot wrap around.
  line.end = n;
  lines.push_back(line);
  // Trailing spaces take no room when aligning.
  for (Line& l : lines) {
    while (l.end > l.begin && cps[l.end - 1] == ' ') {
      --l.end;
      l.width -= kern[l.end] + adv[l.end];
    }
  }
}

}  // namespace

void LayOutText(const Font& font, std::string_view text, const TextLayoutParams& p,
                TextLayoutResult& out) {
  static thread_local std::vector<uint32_t> cps;
  static thread_local std::vector<Line> lines;
  static thread_local std::vector<float> adv;
  static thread_local std::vector<float> kern;
  out.glyphs.clear();
  out.lineWidths.clear();
  DecodeUtf8(text, cps);
  // A box width of 0 turns wrapping off too, even with `wrap` set.
  BreakLines(font, cps, p.size, p.wrap ? p.box.x : 0.0f, lines, adv, kern);

  const float ascent = font.Ascent(p.size);
  const float lineHeight = font.LineHeight(p.size) * p.lineSpacing;
  const float blockHeight =
      ascent - font.Descent(p.size) + lineHeight * static_cast<float>(lines.size() - 1);
  float widest = 0.0f;
  for (const Line& l : lines) widest = std::max(widest, l.width);
  out.size = {widest, blockHeight};

  // Relies on TextAlignment listing three columns for each row: MiddleRight is 5, so column 2 and
  // row 1.
  const int column = static_cast<int>(p.alignment) % 3;  // 0 left, 1 centre, 2 right
  const int row = static_cast<int>(p.alignment) / 3;     // 0 upper, 1 middle, 2 lower
  // With y up, moving down is negative: a block 40 high in a box of 100 starts at -30 for middle
  // and -60 for lower.
  const float top = row == 0 ? 0.0f : -(p.box.y - blockHeight) * (row == 1 ? 0.5f : 1.0f);

  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& l = lines[li];
    out.lineWidths.push_back(l.width);
    float x = column == 0 ? 0.0f : (p.box.x - l.width) * (column == 1 ? 0.5f : 1.0f);
    const float baseline = top - ascent - lineHeight * static_cast<float>(li);
    for (size_t i = l.begin; i < l.end; ++i) {
      x += kern[i];
      out.glyphs.push_back({cps[i], {x, baseline}});
      x += adv[i];
    }
  }
}

// The box stays at zero: without wrapping, box and alignment only move glyphs and leave the size
// alone.
glm::vec2 MeasureText(const Font& font, std::string_view text, float size, float lineSpacing) {
  TextLayoutParams p;
  p.size = size;
  p.lineSpacing = lineSpacing;
  p.wrap = false;
  TextLayoutResult r;
  LayOutText(font, text, p, r);
  return r.size;
}

void RasterizeGlyphs(Font& font, const TextLayoutResult& layout, float size, int pixelSize,
                     std::vector<GlyphBox>& out) {
  const int px = std::clamp(pixelSize, 4, 256);
  // Uses the clamped size, so a request outside 4 to 256 changes the bitmap's detail and not the
  // drawn size. At size 40 and 20 pixels k is 2, and a bitmap 10 pixels wide covers 20 units.
  const float k = size / static_cast<float>(px);  // bitmap pixels -> layout units
  const glm::vec4 texel(1.0f / GlyphAtlas::kPageWidth, 1.0f / GlyphAtlas::kPageHeight, 1.0f / GlyphAtlas::kPageWidth,
                        1.0f / GlyphAtlas::kPageHeight);
  const size_t start = out.size();
  // A full atlas clears itself: glyphs placed before that, in this text, are placed again.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const uint32_t generation = Font::AtlasGeneration();
    // Drops only what this call appended. Boxes the caller already had stay, and after a
    // generation change those are the caller's to make again.
    out.resize(start);
    for (const PlacedGlyph& g : layout.glyphs) {
      const Font::Glyph& glyph = font.Rasterize(g.codepoint, px);
      if (glyph.empty) continue;
      GlyphBox& b = out.emplace_back();
      // Glyph boxes measure y downwards from the baseline, so max.y gives the bottom edge here.
      b.min = {g.pen.x + glyph.min.x * k, g.pen.y - glyph.max.y * k};
      b.max = {g.pen.x + glyph.max.x * k, g.pen.y - glyph.min.y * k};
      b.page = glyph.page;
      b.uv = glm::vec4(glyph.atlasRect.x, glyph.atlasRect.y, glyph.atlasRect.x + glyph.atlasRect.z,
                       glyph.atlasRect.y + glyph.atlasRect.w) *
             texel;
    }
    if (Font::AtlasGeneration() == generation) return;
  }
}

}  // namespace engine
