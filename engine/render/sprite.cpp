#include "render/sprite.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_MAX_DIMENSIONS 4096
#include <stb_image.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace engine {
namespace {

// The largest texture side nearly every phone takes.
constexpr uint32_t kMaxSide = STBI_MAX_DIMENSIONS;

uint32_t Read32(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<uint32_t>(bytes[at]) << 24 | static_cast<uint32_t>(bytes[at + 1]) << 16 |
         static_cast<uint32_t>(bytes[at + 2]) << 8 | static_cast<uint32_t>(bytes[at + 3]);
}

// stb_image sizes its buffers by what a PNG's header and chunk lengths claim before it reads
// them, so a few bytes could cost gigabytes: every chunk must fit in the file, and the image in
// a texture. Anything that is not a PNG is left to stb_image to refuse.
bool ClaimsFit(const std::vector<uint8_t>& bytes, std::string& error) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() < 8 || !std::equal(kSignature, kSignature + 8, bytes.begin())) return true;
  for (size_t at = 8; at + 12 <= bytes.size();) {
    const uint32_t length = Read32(bytes, at);
    const std::string type(bytes.begin() + static_cast<ptrdiff_t>(at) + 4, bytes.begin() + static_cast<ptrdiff_t>(at) + 8);
    const size_t after = bytes.size() - at - 12;  // past the length, type and checksum
    if (length > after) {
      std::string shown;
      for (char c : type) shown += (c >= 0x20 && c < 0x7f) ? c : '?';
      error = "the \"" + shown + "\" chunk says " + std::to_string(length) + " bytes, the file has " +
              std::to_string(after) + " after its header";
      return false;
    }
    if (type == "IHDR" && length >= 8) {
      const uint32_t w = Read32(bytes, at + 8), h = Read32(bytes, at + 12);
      if (w > kMaxSide || h > kMaxSide) {
        error = "the image is " + std::to_string(w) + " x " + std::to_string(h) + " pixels: a sprite is at most " +
                std::to_string(kMaxSide) + " on a side";
        return false;
      }
    }
    at += 12 + static_cast<size_t>(length);
  }
  return true;
}

}  // namespace

bool LoadImageFile(const std::string& file, Image& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read the image: cannot open the file";
    return false;
  }
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!ClaimsFit(bytes, error)) return false;
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
    error = "cannot read the image: the file is larger than 2 GB";
    return false;
  }
  int w = 0, h = 0, channels = 0;
  stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!data) {
    error = std::string("cannot read the image: ") + stbi_failure_reason();
    return false;
  }
  out.width = w;
  out.height = h;
  out.pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
  out.version = UniqueImageVersion();
  stbi_image_free(data);
  return true;
}

std::shared_ptr<Sprite> AssetTraits<Sprite>::Load(AssetDatabase& db, const std::string& path,
                                                  LoadErrors& errors) {
  const std::filesystem::path full = db.Resolve(path, errors);
  if (full.empty()) return nullptr;
  auto sprite = std::make_shared<Sprite>();
  std::string error;
  if (!LoadImageFile(full.string(), sprite->image, error)) {
    LoadError e;
    e.file = path;
    e.message = error;
    errors.Add(e);
    return nullptr;
  }
  return sprite;
}

}  // namespace engine
