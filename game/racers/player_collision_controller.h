#pragma once
// The knock-back of a struck racer: thrown horizontally away from the hitter by an impulse, it
// loses control for getUpTime seconds and then drives on. While driving a racer is a kinematic
// trigger volume that collects pieces; during a knock-back it is a solid, physics-driven body
// that collects nothing. IsBusy is set while the racer is broken down: a get-up that finds it
// set restores nothing (the respawn does). A get-up never gives control back to a finished
// racer, nor to anybody once the level is over.
#include <glm/glm.hpp>

#include "core/entity.h"
#include "core/fields.h"
#include "physics/collider.h"

namespace Players {

class PlayerBase;

class PlayerCollisionController : public engine::Component {
 public:
  float forcePower = 20;
  float getUpTime = 2;
  engine::Ref<engine::Collider> collectCollider;
  Players::PlayerBase* PlayerBase = nullptr;
  bool IsBusy = false;

  template <class Self>
  static void DeclareFields(engine::FieldList<Self>& f) {
    f.Add("forcePower", &PlayerCollisionController::forcePower, 20.0f);
    f.Add("getUpTime", &PlayerCollisionController::getUpTime, 2.0f);
    f.Add("collectCollider", &PlayerCollisionController::collectCollider);
  }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const;

  // Run at the end of a get-up that restored the racer.
  virtual void OnResetPhysics() {}

  void OnCreate() override;

  void Impact(Players::PlayerBase* otherPlayerBase);
  glm::vec3 CalculateDirection(const Players::PlayerBase* otherPlayerBase) const;
  void UpdateComponents(bool on);

 private:
  engine::Routine ResetPhysics();
};

// The user's racer's form.
class UserCollisionController : public PlayerCollisionController {
 public:
  static void DeclareFields(engine::FieldList<UserCollisionController>& f) { PlayerCollisionController::DeclareFields(f); }
};

}  // namespace Players
