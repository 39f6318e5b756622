// Binding of one tween manager to each world: made on first use as a service of the world,
// stepped in its Tweens phase, gone with the world.
#include <memory>

#include "core/world.h"
#include "tween/tweens.h"

namespace engine {

Tweens& Tweens::Of(World& world) {
  return world.Service<Tweens>([&world] {
    auto manager = std::make_shared<Tweens>();
    Tweens* m = manager.get();
    World* w = &world;
    world.AddHook(FramePhase::Tweens, [m, w] { m->Step(w->time().FrameDeltaTime()); });
    return manager;
  });
}

}  // namespace engine
