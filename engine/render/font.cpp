/*
 * Reads TrueType files, answers metric queries at any size and rasterises glyphs into the atlas
 * shared by all faces. Get loads a face once and keeps it for the process; Load does the reading
 * and parsing. Metrics are held in font units per codepoint and scaled on each query, so measuring
 * never touches the atlas. Rasterised glyphs are cached per codepoint and pixel size, and that
 * cache holds only while the atlas generation it was filled under lasts. The caches are filled
 * without locking.
 */
#include "render/font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <unordered_map>
#include <vector>

#include "core/log.h"
#include "render/glyph_atlas.h"

namespace engine {
namespace {

std::string& DirectoryRef() {
  static std::string dir = "/usr/share/fonts/truetype/dejavu";
  return dir;
}

// Sizes the slot table in Get and bounds its index, so it must equal the number of FontFace
// values.
constexpr int kFaceCount = 6;

}  // namespace

struct Font::Impl {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  float unitsToEm = 1.0f;  // em size 1 -> font units scale
  int ascent = 0, descent = 0, lineGap = 0;

  struct Metrics {
    int index = 0;
    int advance = 0;
  };
  std::array<Metrics, 128> ascii{};
  std::array<bool, 128> asciiKnown{};
  mutable std::unordered_map<uint32_t, Metrics> other;

  std::unordered_map<uint64_t, Glyph> glyphs;  // by codepoint and pixel size
  uint32_t atlasGeneration = 0;                 // the atlas's, when `glyphs` was last valid
  std::vector<unsigned char> scratch;

  // Metrics are computed on first request. ASCII is a plain array index because layout asks for it
  // most; the rest goes through the map, whose references survive later insertions.
  const Metrics& Lookup(uint32_t cp) {
    if (cp < 128) {
      if (!asciiKnown[cp]) {
        ascii[cp] = Compute(cp);
        asciiKnown[cp] = true;
      }
      return ascii[cp];
    }
    auto it = other.find(cp);
    if (it == other.end()) it = other.emplace(cp, Compute(cp)).first;
    return it->second;
  }
  Metrics Compute(uint32_t cp) const {
    Metrics m;
    // A character the face lacks gets index 0, the missing-glyph box, and is cached like any
    // other.
    m.index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
    int lsb = 0;
    stbtt_GetGlyphHMetrics(&info, m.index, &m.advance, &lsb);
    return m;
  }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Font::~Font() = default;

void Font::SetDirectory(std::string directory) { DirectoryRef() = std::move(directory); }
const std::string& Font::Directory() { return DirectoryRef(); }

const char* Font::FileName(FontFace face) {
  switch (face) {
    case FontFace::Sans: return "DejaVuSans.ttf";
    case FontFace::SansBold: return "DejaVuSans-Bold.ttf";
    case FontFace::SansCondensed: return "DejaVuSansCondensed.ttf";
    case FontFace::SansCondensedBold: return "DejaVuSansCondensed-Bold.ttf";
    case FontFace::SansMono: return "DejaVuSansMono.ttf";
    case FontFace::Serif: return "DejaVuSerif.ttf";
  }
  return "DejaVuSans.ttf";
}

std::unique_ptr<Font> Font::Load(const std::string& path, std::string& error) {
  auto impl = std::make_unique<Impl>();
  // Room for the glyphs a game shows at its sizes (a new one then rehashes nothing in play),
  // and for rasterising a large glyph.
  impl->glyphs.reserve(1024);
  impl->scratch.reserve(128 * 128);
  // In one read: a byte at a time through a stream iterator costs milliseconds a face. Only a
  // regular file of a font's size (a folder would seem endless).
  constexpr std::streamoff kLargestFont = 64 << 20;
  std::error_code ec;
  // The error_code overload reports a missing path as false instead of throwing.
  const bool regular = std::filesystem::is_regular_file(path, ec);
  std::ifstream in;
  // Opened at the end so that tellg gives the file's size; the read below has to seek back to the
  // start.
  if (regular) in.open(path, std::ios::binary | std::ios::ate);
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
  if (size > 0 && size <= kLargestFont) {
    impl->data.resize(static_cast<size_t>(size));
    in.seekg(0);
    // A short read drops everything, so a partly filled buffer is reported as unreadable rather
    // than parsed.
    if (!in.read(reinterpret_cast<char*>(impl->data.data()), size)) impl->data.clear();
  }
  if (impl->data.empty()) {
    error = "cannot read the font " + path;
    return nullptr;
  }
  const int offset = stbtt_GetFontOffsetForIndex(impl->data.data(), 0);
  // stb_truetype keeps a pointer into `data` and copies nothing, so the bytes must live as long as
  // `info` and must not be resized or replaced after this.
  if (offset < 0 || !stbtt_InitFont(&impl->info, impl->data.data(), offset)) {
    error = "the font " + path + " is not a TrueType font";
    return nullptr;
  }
  impl->unitsToEm = stbtt_ScaleForMappingEmToPixels(&impl->info, 1.0f);
  stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
  return std::unique_ptr<Font>(new Font(std::move(impl)));
}

Font* Font::Get(FontFace face) {
  struct Slot {
    std::unique_ptr<Font> font;
    bool tried = false;
  };
  static std::array<Slot, kFaceCount> slots;
  const int i = static_cast<int>(face);
  if (i < 0 || i >= kFaceCount) return nullptr;
  Slot& slot = slots[static_cast<size_t>(i)];
  // A failed load counts as tried as well: the error is logged once and later calls return null
  // without going back to the disk. A directory set after the first request for a face does not
  // affect that face.
  if (slot.tried) return slot.font.get();
  slot.tried = true;
  std::string error;
  slot.font = Load(Directory() + "/" + FileName(face), error);
  if (!slot.font) {
    Log::Error("font: " + error + " (texts in this face draw nothing; scripts/install-deps installs the DejaVu fonts)");
  }
  return slot.font.get();
}

float Font::Ascent(float size) const { return impl_->ascent * impl_->unitsToEm * size; }
float Font::Descent(float size) const { return impl_->descent * impl_->unitsToEm * size; }
float Font::LineGap(float size) const { return impl_->lineGap * impl_->unitsToEm * size; }

float Font::Advance(uint32_t codepoint, float size) const {
  // With 2048 units to the em, an advance of 1024 at size 20 is 1024 / 2048 * 20 = 10.
  return impl_->Lookup(codepoint).advance * impl_->unitsToEm * size;
}

float Font::Kerning(uint32_t left, uint32_t right, float size) const {
  const int a = impl_->Lookup(left).index;
  const int b = impl_->Lookup(right).index;
  return stbtt_GetGlyphKernAdvance(&impl_->info, a, b) * impl_->unitsToEm * size;
}

// Looks in the cache first, and on a miss reserves atlas space, draws into `scratch` and copies
// that into the page. The generation check must come before the lookup, or a cached rectangle
// could point at pixels that now belong to another glyph.
const Font::Glyph& Font::Rasterize(uint32_t codepoint, int pixelSize) {
  Impl& m = *impl_;
  GlyphAtlas& atlas = GlyphAtlas::Shared();
  if (m.atlasGeneration != atlas.Generation()) {  // cleared since: every glyph anew
    m.glyphs.clear();
    m.atlasGeneration = atlas.Generation();
  }
  const int px = std::clamp(pixelSize, 4, 256);
  // The size takes the low 16 bits, which 256 fits easily, so codepoint and size never overlap:
  // 'A' (65) at 32 pixels gives 65 * 65536 + 32 = 4259872.
  const uint64_t key = (static_cast<uint64_t>(codepoint) << 16) | static_cast<uint64_t>(px);
  auto it = m.glyphs.find(key);
  if (it != m.glyphs.end()) return it->second;

  Glyph g;
  const int index = m.Lookup(codepoint).index;
  const float scale = m.unitsToEm * static_cast<float>(px);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&m.info, index, scale, scale, &x0, &y0, &x1, &y1);
  const int w = x1 - x0;
  const int h = y1 - y0;
  GlyphAtlas::Place place;
  // A space has an empty box, so it takes no atlas room and is cached with `empty` still true.
  if (w > 0 && h > 0 && atlas.Reserve(w, h, place)) {
    // Checked again because Reserve itself can change the generation. Without this, older entries
    // would outlive their pixels, and the glyph added below would be thrown away on the next call.
    if (m.atlasGeneration != atlas.Generation()) {  // making room cleared the atlas
      m.glyphs.clear();
      m.atlasGeneration = atlas.Generation();
    }
    m.scratch.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    stbtt_MakeGlyphBitmap(&m.info, m.scratch.data(), w, h, w, scale, scale, index);
    atlas.Write(place, w, h, m.scratch.data());
    g.empty = false;
    g.page = place.page;
    g.atlasRect = {place.x, place.y, w, h};
    g.min = {static_cast<float>(x0), static_cast<float>(y0)};
    g.max = {static_cast<float>(x1), static_cast<float>(y1)};
  }
  // References to unordered_map elements survive rehashing, so the result stays valid as more
  // glyphs are added and is lost only when the map is cleared.
  return m.glyphs.emplace(key, g).first->second;
}

const Image& Font::AtlasPage(int page) { return GlyphAtlas::Shared().Page(page); }
uint32_t Font::AtlasGeneration() { return GlyphAtlas::Shared().Generation(); }

}  // namespace engine
