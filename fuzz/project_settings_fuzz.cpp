// The project settings (project.json): held to their rules by the check the game runs before it
// starts, and read by the runtime's own readers (the layer list of the asset database, the
// collision matrix of the physics world), which take what they understand of any file.
#include <cstddef>
#include <cstdint>

#include "app/modules.h"
#include "app/project_settings_check.h"
#include "core/assets.h"
#include "core/layers.h"
#include "core/world.h"
#include "fuzz_support.h"
#include "physics/physics_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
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
    engine::PhysicsWorld::Of(world).Step(1.0f / 60.0f);  // reads the collision matrix
  }
  // The layer names are process-wide: the next input starts from the shipped ones.
  assets.Restore("project.json");
  engine::World reset;
  reset.assets().SetRoot(assets.Root());
  return 0;
}
