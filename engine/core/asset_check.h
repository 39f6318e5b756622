#pragma once
// Checks every designer-data file under an assets folder, each as the kind its folder gives
// (assets.h): scenes in scenes/, templates in templates/, data assets everywhere else (their
// "type" names the record). Every file is built in a scratch world that is never run, so no
// component handler executes. Sprites and sounds are checked when a JSON file refers to them.
#include <filesystem>
#include <string>

#include "core/load_errors.h"

namespace engine {

// Returns the number of files checked; every error found goes to `errors`, each once.
size_t CheckAssets(const std::filesystem::path& root, LoadErrors& errors);

class World;
// One file of the world's assets folder, `path` relative to it, checked as CheckAssets checks it.
void CheckAssetFile(World& world, const std::string& path, LoadErrors& errors);

}  // namespace engine
