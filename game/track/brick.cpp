/*
 * Knocks a loose brick away from the first racer that touches it, then switches the brick off.
 * OnPlayerTriggered latches _isTriggered and hands over to Impact, which frees the body, pushes it
 * and starts the OnMovementDone routine. The component refs fetched in OnCreate are checked before
 * each use, so a brick without them still vanishes.
 */
#include "game/track/brick.h"

#include "core/layers.h"
#include "core/log.h"
#include "game/flow/game_trace.h"
#include "game/racers/player_base.h"

void Brick::ValidateFields(std::vector<engine::FieldIssue>& issues) const {
  if (!entity().FindComponent<engine::RigidBody>()) issues.push_back({"", "a brick needs a RigidBody on its own entity"});
  if (!entity().FindComponent<engine::Collider>()) issues.push_back({"", "a brick needs a collider on its own entity"});
}

void Brick::OnCreate() {
  PlayerInteractableBase::OnCreate();
  _rb = entity().FindComponent<engine::RigidBody>();
  _col = entity().FindComponent<engine::Collider>();
}

void Brick::OnPlayerTriggered(Players::PlayerBase* playerBase) {
  if (_isTriggered) return;
  _isTriggered = true;
  Impact(*playerBase);
}

void Brick::Impact(const Players::PlayerBase& playerBase) {
  entity().SetParent(nullptr, true);
  if (const auto picked = engine::LayerNames::Global().Find("Picked")) {
    entity().SetLayer(*picked);
  } else {
    engine::Log::Error(entity().Name() + ": the project has no layer \"Picked\"; the knocked brick keeps its layer");
  }
  if (_col) _col->SetTrigger(false);
  // Must come before the impulse and torque: a kinematic body does not respond to forces.
  if (_rb) _rb->SetKinematic(false);
  glm::vec3 direction = transform().Position() - playerBase.transform().Position();
  const float length = glm::length(direction);
  // When both positions coincide the direction becomes zero, not NaN, and the brick gets no push.
  // A brick 2 units ahead along +Z gives (0, 0, 1).
  direction = length > 1e-5f ? direction / length : glm::vec3(0.0f);
  if (_rb) {
    _rb->AddImpulse(direction * power);
    _rb->AddTorque(direction * torque);
  }
  StartRoutine(OnMovementDone());
  if (Managers::GameTrace::On()) Managers::GameTrace::Emit("obstacle " + playerBase.Name() + " brick");
}

engine::Routine Brick::OnMovementDone() {
  co_await engine::WaitSeconds{kFlightSeconds};
  entity().SetActive(false);
}
