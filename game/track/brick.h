#pragma once
// A loose brick resting on the track as a kinematic trigger. The first racer to touch it knocks
// it away: it leaves its parent, turns into a solid dynamic body on the "Picked" layer, takes
// an impulse of `power` and a spin of `torque` straight away from the racer, and vanishes
// 3 s later. It never comes back to rest; later touches do nothing.
#include "core/fields.h"
#include "game/track/player_interactable_base.h"
#include "physics/rigid_body.h"

class Brick : public PlayerInteractableBase {
 public:
  static constexpr float kFlightSeconds = 3.0f;

  float power = 0;
  float torque = 0;

  static void DeclareFields(engine::FieldList<Brick>& f) {
    f.Add("power", &Brick::power);
    f.Add("torque", &Brick::torque);
  }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const;

  void OnCreate() override;
  void OnPlayerTriggered(Players::PlayerBase* playerBase) override;
  void OnPlayerTriggeredExit(Players::PlayerBase*) override {}
  bool PreOnTriggerCondition() override { return true; }

  bool IsTriggered() const { return _isTriggered; }

 private:
  void Impact(const Players::PlayerBase& playerBase);
  engine::Routine OnMovementDone();

  engine::Ref<engine::RigidBody> _rb;
  engine::Ref<engine::Collider> _col;
  bool _isTriggered = false;
};
