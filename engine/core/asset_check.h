#pragma once
// Checks every designer-data file under an assets folder, each as the kind its folder gives
// (assets.h): scenes in scenes/, templates in templates/, data assets everywhere else (their
// "type" names the record). Every file is built in a scratch world that is never run, so no
// component handler executes. Sprites and sounds are checked when a JSON file refers to them.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/entity_file.h"
#include "core/load_errors.h"

namespace engine {

class World;

// Returns the number of files checked; every error found goes to `errors`, each once.
size_t CheckAssets(const std::filesystem::path& root, LoadErrors& errors, const BuiltFileRules& rules = {});

// Checks one file as the kind its folder gives, in `world` (a scratch world that never runs).
void CheckAssetFile(World& world, const std::string& path, LoadErrors& errors, const BuiltFileRules& rules = {});

}  // namespace engine
