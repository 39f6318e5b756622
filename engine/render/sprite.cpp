#include "render/sprite.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace engine {
namespace {

bool g_loadsVerify = false;

bool DecodeFile(const std::string& file, int& width, int& height, std::vector<uint8_t>& rgba, std::string& error) {
  int channels = 0;
  stbi_uc* data = stbi_load(file.c_str(), &width, &height, &channels, 4);
  if (!data) {
    error = std::string("cannot read the image: ") + stbi_failure_reason();
    return false;
  }
  rgba.assign(data, data + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  stbi_image_free(data);
  return true;
}

}  // namespace

bool LoadImageFile(const std::string& file, Image& out, std::string& error) {
  int w = 0, h = 0;
  if (!DecodeFile(file, w, h, out.pixels, error)) return false;
  out.width = w;
  out.height = h;
  out.format = PixelFormat::Rgba8;
  out.version = UniqueImageVersion();
  return true;
}

void SetSpriteLoadsVerify(bool verify) { g_loadsVerify = verify; }

std::shared_ptr<Sprite> AssetTraits<Sprite>::Load(AssetDatabase& db, const std::string& path,
                                                  LoadErrors& errors) {
  const std::filesystem::path full = db.Resolve(path, errors);
  if (full.empty()) return nullptr;
  auto fail = [&](const std::string& message) {
    LoadError e;
    e.file = path;
    e.message = message;
    errors.Add(e);
    return nullptr;
  };
  const std::string file = full.string();
  int w = 0, h = 0, channels = 0;
  if (!stbi_info(file.c_str(), &w, &h, &channels)) return fail(std::string("cannot read the image: ") + stbi_failure_reason());
  if (g_loadsVerify) {
    std::vector<uint8_t> scratch;
    std::string error;
    if (!DecodeFile(file, w, h, scratch, error)) return fail(error);
  }
  auto sprite = std::make_shared<Sprite>();
  Image& image = sprite->image;
  image.width = w;
  image.height = h;
  image.format = PixelFormat::Rgba8;
  image.version = UniqueImageVersion();
  // The file as it is when first drawn; a size that no longer matches is damage too.
  image.decode = [file, path, w, h](std::vector<uint8_t>& rgba, std::string& error) {
    int fw = 0, fh = 0;
    if (!DecodeFile(file, fw, fh, rgba, error)) {
      error = path + ": " + error;
      return false;
    }
    if (fw != w || fh != h) {
      rgba.clear();
      error = path + ": the image changed size since it was loaded";
      return false;
    }
    return true;
  };
  return sprite;
}

}  // namespace engine
