#include "render/font.h"

// Private copies (static functions): the UI module compiles its own stb_truetype, and two
// extern copies would clash at link time.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <fstream>
#include <iterator>

#include "core/log.h"

namespace engine {
namespace {

constexpr uint32_t kLastCodepoint = 383;  // end of Latin Extended-A
constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";

}  // namespace

struct Font::Info {
  stbtt_fontinfo font;
};

Font::~Font() = default;

uint32_t NextCodepoint(std::string_view s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  int extra = 0;
  uint32_t cp = 0;
  if (c < 0x80) {
    ++i;
    return c;
  } else if ((c & 0xE0) == 0xC0) {
    extra = 1, cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2, cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3, cp = c & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  if (i + extra >= s.size()) {  // cut off at the end
    i = s.size();
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      i += k;
      return 0xFFFD;
    }
    cp = cp << 6 | (byte(i + k) & 0x3F);
  }
  i += extra + 1;
  return cp;
}

std::shared_ptr<const Font> Font::Load(const std::string& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open the font " + file;
    return nullptr;
  }
  std::shared_ptr<Font> font(new Font());
  font->data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  font->info_ = std::make_unique<Info>();
  const int offset = stbtt_GetFontOffsetForIndex(font->data_.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&font->info_->font, font->data_.data(), offset)) {
    error = "the font " + file + " is not a TrueType font";
    return nullptr;
  }
  const stbtt_fontinfo& info = font->info_->font;
  font->scale_ = stbtt_ScaleForMappingEmToPixels(&info, kBakeSize);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  font->ascent_ = ascent * font->scale_;
  font->lineHeight_ = (ascent - descent + gap) * font->scale_;

  // Pack the glyphs; grow the atlas until they all fit.
  const int width = 1024;
  std::vector<stbtt_packedchar> packed(kLastCodepoint + 1);
  std::vector<uint8_t> coverage;
  int height = 512;
  for (;; height *= 2) {
    coverage.assign(static_cast<size_t>(width) * height, 0);
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, coverage.data(), width, height, 0, 1, nullptr)) {
      error = "cannot bake the font " + file;
      return nullptr;
    }
    stbtt_pack_range ranges[2] = {};
    ranges[0].font_size = kBakeSize;
    ranges[0].first_unicode_codepoint_in_range = 32;
    ranges[0].num_chars = 127 - 32;
    ranges[0].chardata_for_range = packed.data() + 32;
    ranges[1].font_size = kBakeSize;
    ranges[1].first_unicode_codepoint_in_range = 160;
    ranges[1].num_chars = kLastCodepoint + 1 - 160;
    ranges[1].chardata_for_range = packed.data() + 160;
    const int ok = stbtt_PackFontRanges(&pc, font->data_.data(), 0, ranges, 2);
    stbtt_PackEnd(&pc);
    if (ok) break;
    if (height >= 4096) {
      error = "the glyphs of " + file + " do not fit a 1024 x 4096 atlas";
      return nullptr;
    }
  }

  font->atlas_.width = width;
  font->atlas_.height = height;
  font->atlas_.pixels.resize(coverage.size() * 4);
  for (size_t i = 0; i < coverage.size(); ++i) {
    uint8_t* p = &font->atlas_.pixels[i * 4];
    p[0] = p[1] = p[2] = 255;
    p[3] = coverage[i];
  }
  font->atlas_.version = UniqueImageVersion();

  font->glyphs_.resize(kLastCodepoint + 1);
  for (uint32_t cp = 0; cp <= kLastCodepoint; ++cp) {
    const stbtt_packedchar& c = packed[cp];
    Glyph& g = font->glyphs_[cp];
    g.x0 = c.xoff, g.y0 = c.yoff, g.x1 = c.xoff2, g.y1 = c.yoff2;
    g.u0 = c.x0 / float(width), g.v0 = c.y0 / float(height);
    g.u1 = c.x1 / float(width), g.v1 = c.y1 / float(height);
    g.advance = c.xadvance;
    g.index = (cp >= 32 && cp < 127) || cp >= 160 ? stbtt_FindGlyphIndex(&info, int(cp)) : 0;
  }
  return font;
}

const Font* Font::Default(bool bold) {
  static const auto load = [](const char* name) -> std::shared_ptr<const Font> {
    std::string error;
    auto font = Load(std::string(kFontFolder) + name, error);
    if (!font) Log::Error("text: " + error + " (install fonts-dejavu-core)");
    return font;
  };
  static const std::shared_ptr<const Font> regular = load("DejaVuSans.ttf");
  if (!bold) return regular.get();
  static const std::shared_ptr<const Font> boldFont = load("DejaVuSans-Bold.ttf");
  return boldFont ? boldFont.get() : regular.get();
}

const Font::Glyph& Font::GlyphFor(uint32_t cp) const {
  if (cp <= kLastCodepoint && ((cp >= 32 && cp < 127) || cp >= 160)) return glyphs_[cp];
  return glyphs_['?'];
}

float Font::Kerning(const Glyph& a, const Glyph& b) const {
  if (a.index == 0 || b.index == 0) return 0.0f;
  return stbtt_GetGlyphKernAdvance(&info_->font, a.index, b.index) * scale_;
}

float Font::LineWidth(std::string_view s, size_t begin, size_t end) const {
  float width = 0.0f;
  const Glyph* previous = nullptr;
  for (size_t i = begin; i < end;) {
    const Glyph& g = GlyphFor(NextCodepoint(s, i));
    if (previous) width += Kerning(*previous, g);
    width += g.advance;
    previous = &g;
  }
  return width;
}

void Font::BreakLines(std::string_view s, const TextLayout& layout, std::vector<Line>& lines) const {
  const float wrap = layout.wrapWidth > 0.0f ? layout.wrapWidth * kBakeSize / layout.size : 0.0f;
  size_t paragraph = 0;
  for (;;) {
    size_t end = s.find('\n', paragraph);
    if (end == std::string_view::npos) end = s.size();
    if (wrap <= 0.0f) {
      lines.push_back({paragraph, end, LineWidth(s, paragraph, end)});
    } else {
      // Greedy: add words while the line fits; a single word wider than the wrap stays whole.
      size_t lineBegin = paragraph, lineEnd = paragraph;
      bool empty = true;
      for (size_t word = paragraph; word <= end;) {
        size_t wordEnd = s.find(' ', word);
        if (wordEnd == std::string_view::npos || wordEnd > end) wordEnd = end;
        if (!empty && LineWidth(s, lineBegin, wordEnd) > wrap) {
          lines.push_back({lineBegin, lineEnd, LineWidth(s, lineBegin, lineEnd)});
          lineBegin = word;
        }
        lineEnd = wordEnd;
        empty = false;
        word = wordEnd + 1;
      }
      lines.push_back({lineBegin, lineEnd, LineWidth(s, lineBegin, lineEnd)});
    }
    if (end >= s.size()) break;
    paragraph = end + 1;
  }
}

glm::vec2 Font::Layout(std::string_view s, const TextLayout& layout, std::vector<GlyphQuad>& out) const {
  if (layout.size <= 0.0f) return glm::vec2(0.0f);
  thread_local std::vector<Line> lines;  // reused: labels are laid out every frame
  lines.clear();
  BreakLines(s, layout, lines);
  const float k = layout.size / kBakeSize;
  float blockWidth = 0.0f;
  for (const Line& l : lines) blockWidth = std::max(blockWidth, l.width * k);
  if (layout.wrapWidth > 0.0f) blockWidth = layout.wrapWidth;
  const float lineStep = LineHeight(layout.size) * layout.lineSpacing;

  for (size_t n = 0; n < lines.size(); ++n) {
    const Line& line = lines[n];
    float pen = 0.0f;
    if (layout.align == TextAlign::Center) pen = (blockWidth - line.width * k) * 0.5f;
    if (layout.align == TextAlign::Right) pen = blockWidth - line.width * k;
    const float baseline = n * lineStep + Ascent(layout.size);
    const Glyph* previous = nullptr;
    for (size_t i = line.begin; i < line.end;) {
      const Glyph& g = GlyphFor(NextCodepoint(s, i));
      if (previous) pen += Kerning(*previous, g) * k;
      if (g.x1 > g.x0) {
        GlyphQuad q;
        q.min = {pen + g.x0 * k, baseline + g.y0 * k};
        q.max = {pen + g.x1 * k, baseline + g.y1 * k};
        q.uvMin = {g.u0, g.v0};
        q.uvMax = {g.u1, g.v1};
        out.push_back(q);
      }
      pen += g.advance * k;
      previous = &g;
    }
  }
  const float height = lines.empty() ? 0.0f
                                     : (lines.size() - 1) * lineStep + LineHeight(layout.size);
  return {blockWidth, height};
}

glm::vec2 Font::Measure(std::string_view s, const TextLayout& layout) const {
  thread_local std::vector<GlyphQuad> scratch;
  scratch.clear();
  return Layout(s, layout, scratch);
}

}  // namespace engine
