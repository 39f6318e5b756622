#pragma once
// The break-down and respawn of a racer whose vehicle ran out of health. Die() stops it, hides
// its body, stops it collecting and makes its vehicle ignore hits; after a random delay in
// [resetDelay.x, resetDelay.y] ResetPlayer() puts it at a random spawn point of the level on a
// fresh vehicle of the same type, driving again as a kinematic trigger volume (whether or not
// its knock-back's get-up already ran), and 1.5 s later ResetVehicleParts() lets vehicles be
// damaged again. A break-down inside those 1.5 s cancels the pending reset, so a vehicle broken
// again stays broken until its own respawn.
//
// A finished racer does not respawn: its body comes back on a fresh vehicle where it stands (on
// its podium step), without moving, control or a new target. Once the level is over a respawn
// puts a racer back but gives it no control.
#include <vector>

#include <glm/glm.hpp>

#include "core/entity.h"
#include "core/fields.h"
#include "physics/collider.h"

namespace Players::VehicleFolder {
class VehiclePartParent;
}

namespace Players {

class PlayerBase;

class PlayerDeathController : public engine::Component {
 public:
  static constexpr float kResetVehiclePartsDelay = 1.5f;

  glm::vec2 resetDelay{0.0f};  // shortest, longest delay in seconds
  engine::Ref<engine::Collider> collectCollider;
  Players::PlayerBase* PlayerBase = nullptr;

  template <class Self>
  static void DeclareFields(engine::FieldList<Self>& f) {
    f.Add("resetDelay", &PlayerDeathController::resetDelay);
    f.Add("collectCollider", &PlayerDeathController::collectCollider);
  }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const;

  // Run at the end of a respawn.
  virtual void OnResetPlayer() {}

  void OnCreate() override;

  void Die();
  void ResetPlayer();
  void ResetVehicleParts();
  // A finished racer's respawn: body back on a fresh vehicle of its type, where it stands.
  // Cancels a respawn still pending.
  void RepairOnTheSpot();

 private:
  void SetPartsBusy(bool busy);
  std::vector<VehicleFolder::VehiclePartParent*> _parts;  // scratch, reused
};

class UserDeathController : public PlayerDeathController {
 public:
  static void DeclareFields(engine::FieldList<UserDeathController>& f) { PlayerDeathController::DeclareFields(f); }
};

}  // namespace Players
