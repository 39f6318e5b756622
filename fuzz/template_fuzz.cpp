// A template file: loaded as the game loads one (nesting, placed templates and their cycles,
// references inside it, field limits), then, when it loads, cloned into a scene that is never
// run, so the copy of every field and reference is exercised too.
#include <cstddef>
#include <cstdint>

#include "app/modules.h"
#include "core/assets.h"
#include "core/world.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  app::RegisterModules();
  const fuzz::ScratchAssets& assets = fuzz::ScratchAssets::Get();
  const std::string path = "templates/fuzzed.json";
  assets.Write(path, data, size);
  engine::World world;
  world.assets().SetRoot(assets.Root());
  engine::LoadErrors errors;
  const auto loaded = world.assets().Load<engine::EntityTemplate>(path, errors);
  fuzz::RequireRefusalExplained(loaded != nullptr, errors, path);
  if (loaded) {
    fuzz::Require(errors.Empty(), path + ": loaded, yet with errors: " + errors.Format());
    engine::CloneOptions options;
    options.scene = world.CreateScene("Fuzzed", /*loaded=*/false);
    engine::Entity* clone = world.Clone(*loaded->Root(), options);
    fuzz::Require(clone != nullptr, path + ": a loaded template could not be cloned");
    world.DestroyScene(options.scene);
  }
  return 0;
}
