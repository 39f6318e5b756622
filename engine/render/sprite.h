#pragma once
// A sprite: a picture from a PNG file under assets/ (loaded with stb_image), drawn by UI images
// and used as material textures. Designer data names it by path, "sprites/flag.png".
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "core/assets.h"
#include "core/image.h"

namespace engine {

struct Sprite {
  Image image;
  glm::vec2 Size() const { return {float(image.width), float(image.height)}; }
};

// Reads a PNG (or any format stb_image knows) as RGBA. The message names the file and the cause.
bool LoadImageFile(const std::string& file, Image& out, std::string& error);

template <>
struct AssetTraits<Sprite> {
  static constexpr AssetKind kKind = AssetKind::Sprite;
  static std::shared_ptr<Sprite> Load(AssetDatabase& db, const std::string& path, LoadErrors& errors);
};

}  // namespace engine
