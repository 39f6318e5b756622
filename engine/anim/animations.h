#pragma once
// The animations of a world: every playing animation controller, advanced once per frame.
//
// They run in the frame's Tweens phase, right after the tween manager (this service makes the
// tween manager first, so the order holds whichever is used first). That place is chosen so
// that a parameter set anywhere in the frame's updates, stepped routines or scheduled calls
// takes effect in the same frame, whatever order the components run in; so that the
// after-update handlers (camera rigs, world-space labels) see the final pose; and so that a
// tween moving a rig root (a jump arc) and the clip moving its limbs agree on the frame. The
// step uses the frame's game time: the time scale applies, and at 0 the pose freezes.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class AnimationController;
class World;

class Animations {
 public:
  // The animations of `world`, made on first use and stepped by its frame loop from then on.
  static Animations& Of(World& world);

  void Step(float seconds);
  size_t PlayingCount() const { return playing_.size(); }

 private:
  friend class AnimationController;
  void Add(AnimationController& controller);
  void Remove(AnimationController& controller);

  std::vector<AnimationController*> playing_;
};

}  // namespace engine
