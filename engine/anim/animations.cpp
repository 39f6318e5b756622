/*
 * Keeps a world's playing controllers in one list and advances them each frame; every listed
 * controller stores its own slot, so adding and removing need no search.
 */
#include "anim/animations.h"

#include <memory>

#include "anim/animation_controller.h"
#include "core/world.h"
#include "tween/tweens.h"

namespace engine {

Animations& Animations::Of(World& world) {
  return world.Service<Animations>([&world] {
    Tweens::Of(world);  // its Tweens-phase hook comes first
    auto animations = std::make_shared<Animations>();
    Animations* a = animations.get();
    World* w = &world;
    world.AddHook(FramePhase::Tweens, [a, w] { a->Step(w->time().FrameDeltaTime()); });
    return animations;
  });
}

void Animations::Step(float seconds) {
  for (AnimationController* controller : playing_) controller->Advance(seconds);
}

void Animations::Add(AnimationController& controller) {
  if (controller.playingSlot_ >= 0) return;
  if (playing_.capacity() == playing_.size()) playing_.reserve(playing_.size() * 2 + 64);
  controller.playingSlot_ = static_cast<int32_t>(playing_.size());
  playing_.push_back(&controller);
}

void Animations::Remove(AnimationController& controller) {
  const int32_t slot = controller.playingSlot_;
  if (slot < 0) return;
  AnimationController* last = playing_.back();
  // The last controller fills the gap, so the list keeps no order. When the one removed is itself
  // the last, its slot is rewritten here, which is why -1 is set at the end.
  playing_[static_cast<size_t>(slot)] = last;
  last->playingSlot_ = slot;
  playing_.pop_back();
  controller.playingSlot_ = -1;
}

}  // namespace engine
