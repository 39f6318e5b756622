/*
 * Wraps a new material in a named reference, leaving it lit and untextured.
 */
#include "render/material.h"

namespace engine {

AssetRef<Material> MakeMaterial(Color color, std::string name) {
  auto m = std::make_shared<Material>();
  m->color = color;
  return AssetRef<Material>(std::move(name), std::move(m));
}

}  // namespace engine
