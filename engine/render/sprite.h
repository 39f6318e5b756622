#pragma once
// A sprite: a picture from a PNG file under assets/ (read with stb_image), drawn by UI images
// and used as material textures. Designer data names it by path, "sprites/flag.png".
//
// Loading reads the file's header only: the sprite knows its size, and its image decodes the
// file when the renderer first makes a texture of it (core/image.h), which then holds the only
// copy of the pixels. A run without a renderer never decodes a sprite. A file whose header is
// fine but whose pixels are damaged is an error when the sprite is first drawn, unless loads
// are set to verify (as `check` sets them), when it is an error at load.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "core/assets.h"
#include "core/image.h"

namespace engine {

struct Sprite {
  Image image;  // no pixels held: image.decode gives them
  glm::vec2 Size() const { return {float(image.width), float(image.height)}; }
};

// Reads a PNG (or any format stb_image knows) as RGBA, pixels and all. The message names the
// cause.
bool LoadImageFile(const std::string& file, Image& out, std::string& error);

// Whether each sprite load also decodes the whole file once, and drops the pixels, so that damage
// anywhere in it is found at load. Off by default.
void SetSpriteLoadsVerify(bool verify);

template <>
struct AssetTraits<Sprite> {
  static constexpr AssetKind kKind = AssetKind::Sprite;
  static std::shared_ptr<Sprite> Load(AssetDatabase& db, const std::string& path, LoadErrors& errors);
};

}  // namespace engine
