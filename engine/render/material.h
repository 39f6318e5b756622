#pragma once
// A material: how a surface looks — a colour, an optional texture (a sprite) and whether it is
// lit. A data asset in designer data:
//   {"type": "Material", "color": "#D23C2A", "texture": "sprites/stripes.png"}
// Renderers share materials by reference; draws are batched by (mesh, material), so a scene
// with few materials draws in few calls however many renderers it has.
#include <memory>
#include <string>

#include "core/assets.h"
#include "core/color.h"
#include "core/fields.h"
#include "render/sprite.h"

namespace engine {

struct Material {
  static constexpr const char* kTypeName = "Material";

  Color color = Color::White();
  AssetRef<Sprite> texture;  // multiplies the colour; none: plain colour
  bool unlit = false;        // colour as is, no light, shadow or fog (sky, glow)

  static void DeclareFields(FieldList<Material>& f) {
    f.Add("color", &Material::color, Color::White());
    f.Add("texture", &Material::texture);
    f.Add("unlit", &Material::unlit, false);
  }
};

// A material made by code (tests, generated content); `name` stands in for the asset path.
AssetRef<Material> MakeMaterial(Color color, std::string name = "generated");

}  // namespace engine
