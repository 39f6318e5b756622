#pragma once
// Drives a rider's animation controller through the parameters named after AnimState members
// ("Death", "OnBike"...), plus the Walk, Run and Speed parameters by their identifiers. For
// designer-made bindings (see RiderAnimationBinding); without a controller every setter does
// nothing.
#include <cstdint>

#include "anim/animation_controller.h"
#include "core/entity.h"
#include "core/fields.h"
#include "game/racers/player_enums.h"

namespace Players {

class AnimManager : public engine::Component {
 public:
  static inline const uint32_t Walk = engine::AnimationController::ParameterId("Walk");
  static inline const uint32_t Run = engine::AnimationController::ParameterId("Run");
  static inline const uint32_t Speed = engine::AnimationController::ParameterId("Speed");

  template <class Self>
  static void DeclareFields(engine::FieldList<Self>& f) {
    f.Add("animator", &AnimManager::animator);
  }

  engine::AnimationController* GetAnimator() const { return animator.Get(); }
  void SetAnimator(engine::AnimationController* controller) { animator = controller; }

  void SetAnimTrigger(Players::AnimState s);
  void SetAnimBool(Players::AnimState s, bool v);
  void SetAnimFloat(Players::AnimState s, float f);
  void SetWalkAnimBool(bool b);
  void SetRunAnim(bool b);
  void SetSpeedFloat(float f);

 protected:
  engine::Ref<engine::AnimationController> animator;
};

// The racer's form.
class PlayerAnimManager : public AnimManager {
 public:
  static void DeclareFields(engine::FieldList<PlayerAnimManager>& f) { AnimManager::DeclareFields(f); }
};

}  // namespace Players
