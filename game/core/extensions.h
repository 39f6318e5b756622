#pragma once
// Small static helpers for numbers, entities and transforms.
#include <vector>

#include "core/entity.h"

namespace Utilities {

struct FloatExtensions {
  // Maps `input` from one range onto another, without clamping.
  static float ReMap(float input, float inputMin, float inputMax, float outputMin, float outputMax) {
    return (input - inputMin) * (outputMax - outputMin) / (inputMax - inputMin) + outputMin;
  }
};

struct EntityExtensions {
  // The entity and all its descendants, depth first.
  static void SetLayerRecursively(engine::Entity& entity, int layer) {
    entity.SetLayer(layer);
    for (engine::Entity* child : entity.Children()) SetLayerRecursively(*child, layer);
  }
};

struct TransformExtensions {
  // The direct children, in order.
  static std::vector<engine::Transform*> GetAllChildren(engine::Transform& transform) {
    std::vector<engine::Transform*> out;
    for (engine::Entity* child : transform.entity().Children()) out.push_back(&child->transform());
    return out;
  }
};

}  // namespace Utilities
