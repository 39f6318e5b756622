// A data asset file, read by the record type its "type" names (a mesh, a material, the vehicle
// catalogue, an animation...), as `scraprush check` reads every data asset. Built once per
// folder of the shipped assets (FUZZED_FOLDER), so that each target's corpus holds the records
// of one kind and the fuzzer spends its time on them.
#include <cstddef>
#include <cstdint>

#include "app/modules.h"
#include "core/asset_check.h"
#include "core/assets.h"
#include "core/world.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  app::RegisterModules();
  const fuzz::ScratchAssets& assets = fuzz::ScratchAssets::Get();
  const std::string path = std::string(FUZZED_FOLDER) + "/fuzzed.json";
  assets.Write(path, data, size);
  engine::World world;
  world.assets().SetRoot(assets.Root());
  engine::LoadErrors errors;
  engine::CheckAssetFile(world, path, errors);
  // Whatever the check accepted is in the cache under the type it names.
  fuzz::RequireRefusalExplained(world.assets().IsLoaded(path), errors, path);
  if (world.assets().IsLoaded(path)) fuzz::Require(errors.Empty(), path + ": loaded, yet with errors: " + errors.Format());
  return 0;
}
