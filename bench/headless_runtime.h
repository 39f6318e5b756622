#pragma once
// What a benchmark of the shipped game sets up before its world, as a headless run of the game
// does: the game's component types, silent audio, and a store in memory, so nothing touches the
// disk. The store lives as long as the pointer returned.
#include <memory>
#include <string>

#include "audio/audio_device.h"
#include "core/assets.h"
#include "core/scene_manager.h"
#include "core/world.h"
#include "modules.h"
#include "storage/storage.h"
#include "tween/tweens.h"

namespace bench {

inline std::unique_ptr<engine::Storage> StartHeadlessRuntime() {
  app::RegisterModules();
  engine::AudioDevice::Get().Open(engine::AudioOutput::None);
  auto storage = engine::Storage::OpenInMemory();
  engine::Storage::SetCurrent(storage.get());
  return storage;
}

// Points `world` at the designer data in `assetsRoot`, gives it tweens, and loads its main scene;
// false with `error` saying why when the scene is refused.
inline bool LoadMainScene(engine::World& world, const std::string& assetsRoot, std::string& error) {
  world.assets().SetRoot(assetsRoot);
  engine::Tweens::Of(world);
  engine::LoadErrors errors;
  if (world.scenes().LoadScene("Main", errors)) return true;
  error = errors.Format();
  return false;
}

}  // namespace bench
