#pragma once
// The racer's particle effects (vehicle change, speed up, speed down) and the highlight of its
// vehicle when the user's racer collects a piece.
#include "core/entity.h"
#include "core/fields.h"
#include "render/particle_effect.h"

namespace Players {

class PlayerBase;

class PlayerEffectController : public engine::Component {
 public:
  engine::Ref<engine::ParticleEffect> vehicleChangeParticle;
  engine::Ref<engine::ParticleEffect> speedUpParticle;
  engine::Ref<engine::ParticleEffect> speedDownParticle;

  template <class Self>
  static void DeclareFields(engine::FieldList<Self>& f) {
    f.Add("vehicleChangeParticle", &PlayerEffectController::vehicleChangeParticle);
    f.Add("speedUpParticle", &PlayerEffectController::speedUpParticle);
    f.Add("speedDownParticle", &PlayerEffectController::speedDownParticle);
  }

  virtual void InitialEnable() {}
  virtual void InitialDisable() {}
  void OnEnable() override { InitialEnable(); }
  void OnDisable() override { InitialDisable(); }

  void OnVehicleChange();
  void OnSpeedChange(bool up);
  void OnCollect();
};

class UserEffectController : public PlayerEffectController {
 public:
  static void DeclareFields(engine::FieldList<UserEffectController>& f) { PlayerEffectController::DeclareFields(f); }
};

}  // namespace Players
