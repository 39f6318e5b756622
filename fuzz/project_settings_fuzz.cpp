// The project settings (project.json): held to their rules by the check the game runs before it
// starts (which reads the collision matrix as the physics world does), and read by the asset
// database's own reader of the layer list, which takes what it understands of any file.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "app/modules.h"
#include "app/project_settings_check.h"
#include "core/assets.h"
#include "core/layers.h"
#include "core/world.h"
#include "fuzz_support.h"

namespace {

const std::vector<std::string>& ShippedLayers() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> read;
    std::ifstream in(std::string(SCRAPRUSH_ASSETS_DIR) + "/project.json");
    const engine::Json project = engine::Json::parse(in, nullptr, false);
    if (project.is_object() && project.contains("layers") && project["layers"].is_array()) {
      for (const engine::Json& name : project["layers"]) read.push_back(name.get<std::string>());
    }
    return read;
  }();
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::CapturedLog::Get().Clear();  // each refusal is also logged: a line a run is slow to print
  app::RegisterModules();
  const fuzz::ScratchAssets& assets = fuzz::ScratchAssets::Get();
  assets.Write("project.json", data, size);
  engine::LoadErrors errors;
  app::CheckProjectSettings(assets.Root(), /*required=*/true, errors);
  const bool json = engine::Json::accept(data, data + size);
  fuzz::RequireRefusalExplained(json, errors, "project.json");
  {
    engine::World world;
    world.assets().SetRoot(assets.Root());
  }
  // The layer names are process-wide: the next input starts from the shipped ones.
  engine::LayerNames::Global().Set(ShippedLayers());
  return 0;
}
