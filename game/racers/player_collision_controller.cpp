/*
 * Runs a knock-back as a timed switch between two physical set-ups. Impact() takes control away,
 * turns the racer into a solid body, pushes it and starts a routine that waits out getUpTime. The
 * routine then checks what happened in the meantime before it restores the set-up and, separately,
 * control. Both changes are reported through the racer's Notify().
 */
#include "game/racers/player_collision_controller.h"

#include "game/core/field_rules.h"
#include "game/racers/player_base.h"
#include "game/racers/player_movement.h"
#include "physics/rigid_body.h"

namespace Players {

void PlayerCollisionController::ValidateFields(std::vector<engine::FieldIssue>& issues) const {
  Utilities::RequireSet(collectCollider, "collectCollider", issues);
  // Written as a negated comparison so that NaN is reported too.
  if (!(forcePower >= 0)) issues.push_back({"forcePower", "must not be negative"});
  if (!(getUpTime >= 0)) issues.push_back({"getUpTime", "must not be negative"});
}

void PlayerCollisionController::OnCreate() { PlayerBase = entity().FindComponent<Players::PlayerBase>(); }

void PlayerCollisionController::Impact(Players::PlayerBase* otherPlayerBase) {
  if (PlayerBase && PlayerBase->PlayerMovement()) PlayerBase->PlayerMovement()->Stop(false);
  // Has to come before the impulse, because a kinematic body is not moved by one.
  UpdateComponents(false);
  const glm::vec3 d = CalculateDirection(otherPlayerBase);
  if (auto* body = entity().FindComponent<engine::RigidBody>()) body->AddImpulse(d * forcePower);
  StartRoutine(ResetPhysics());
  if (PlayerBase) PlayerBase->Notify({.kind = RacerEventKind::KnockBack, .other = otherPlayerBase});
}

// Gives a unit vector in the ground plane, or zero without a hitter or when both stand on the same
// spot, which also avoids dividing by zero. With the hitter at the origin and this racer at (3, 5,
// 4), the height is dropped, the length is 5 and the result is (0.6, 0, 0.8); a forcePower of 20
// makes that an impulse of (12, 0, 16).
glm::vec3 PlayerCollisionController::CalculateDirection(const Players::PlayerBase* otherPlayerBase) const {
  if (!otherPlayerBase) return glm::vec3(0.0f);
  glm::vec3 v = transform().Position() - otherPlayerBase->transform().Position();
  v.y = 0;
  const float length = glm::length(v);
  return length > 0.00001f ? v / length : glm::vec3(0.0f);
}

// True means driving and false means knocked back; the three settings change together.
void PlayerCollisionController::UpdateComponents(bool on) {
  if (collectCollider) collectCollider->SetEnabled(on);
  if (auto* root = entity().FindComponent<engine::Collider>()) root->SetTrigger(on);
  if (auto* body = entity().FindComponent<engine::RigidBody>()) body->SetKinematic(on);
}

engine::Routine PlayerCollisionController::ResetPhysics() {
  co_await engine::WaitSeconds{getUpTime};
  // Checked after the wait, since the racer may have broken down while it lay there.
  if (IsBusy) co_return;
  // The finish put a finished racer where it stays; after the level a racer gets up but stays.
  if (PlayerBase && PlayerBase->IsFinished()) co_return;
  // Done before the race check, so a racer that gets up after the level has ended is a kinematic
  // trigger again, yet gets no control and raises no GetUp.
  UpdateComponents(true);
  if (PlayerBase && !PlayerBase->InRace()) co_return;
  if (PlayerBase && PlayerBase->PlayerMovement()) PlayerBase->PlayerMovement()->SetNormalMove();
  OnResetPhysics();
  if (PlayerBase) PlayerBase->Notify({.kind = RacerEventKind::GetUp});
}

}  // namespace Players
