#include "render/sprite.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb_image.h>


namespace engine {

bool LoadImageFile(const std::string& file, Image& out, std::string& error) {
  int w = 0, h = 0, channels = 0;
  stbi_uc* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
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
