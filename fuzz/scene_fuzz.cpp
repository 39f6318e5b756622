// A scene file as the start scene: built dormant in a scratch world (its templates placed, its
// references resolved, its fields held to their limits) and checked for the managers the game
// reaches, as boot and `scraprush check` do.
#include <cstddef>
#include <cstdint>

#include "app/modules.h"
#include "app/start_scene_check.h"
#include "core/fields.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  app::RegisterModules();
  const fuzz::ScratchAssets& assets = fuzz::ScratchAssets::Get();
  assets.Write("scenes/Main.json", data, size);
  engine::LoadErrors errors;
  app::CheckStartScene(assets.Root(), "Main", errors);
  // Text that is not JSON at all can never pass.
  const bool json = engine::Json::accept(data, data + size);
  fuzz::RequireRefusalExplained(json, errors, "scenes/Main.json");
  return 0;
}
