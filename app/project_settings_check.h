#pragma once
// The project settings, assets/project.json: the layer list and the collision matrix over it,
//
//   {"layers": ["Default", "Racer", "Picked"],
//    "collisionMatrix": {"ignore": [["Picked", "Racer"]]}}
//
// The runtime reads what it understands of the file and logs the rest; here the whole file is
// held to its rules, each error naming the field: a JSON object with only these two keys; layer
// names that are non-empty, distinct, at most CollisionMatrix::kMaxLayers, with "Default" (layer
// 0) first if listed; ignore pairs of listed layers. `scraprush check` requires the file; the
// game runs without one (every entity on "Default", every pair colliding) but refuses a broken one.
#include <filesystem>

#include "core/load_errors.h"

namespace app {

void CheckProjectSettings(const std::filesystem::path& assetsRoot, bool required, engine::LoadErrors& errors);

}  // namespace app
