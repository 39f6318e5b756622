// Binding of one tween manager to each world: made on first use, stepped in the world's Tweens
// phase, owned by that hook so that it goes away with the world.
#include <memory>
#include <utility>
#include <vector>

#include "core/world.h"
#include "tween/tweens.h"

namespace engine {

Tweens& Tweens::Of(World& world) {
  static std::vector<std::pair<World*, std::weak_ptr<Tweens>>> managers;
  for (auto& [w, weak] : managers) {
    if (w != &world) continue;
    if (std::shared_ptr<Tweens> alive = weak.lock()) return *alive;
  }
  // Forget managers of worlds that are gone (a new world may reuse an old address).
  std::erase_if(managers, [](const auto& entry) { return entry.second.expired(); });
  auto manager = std::make_shared<Tweens>();
  World* w = &world;
  world.AddHook(FramePhase::Tweens, [manager, w] { manager->Step(w->time().FrameDeltaTime()); });
  managers.emplace_back(w, manager);
  return *manager;
}

}  // namespace engine
