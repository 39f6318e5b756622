/*
 * Moves an item from the track to a racer's tower and on to later targets. OnTriggerEnter settles
 * who carries it, asks the StackManager for a slot and starts a jump there; other callers use Jump
 * directly. The jumps share one tween target, one _jumping flag and one stored callback, so at
 * most one is under way, and StartJump closes the old one before the new one is set up.
 */
#include "game/collectables/stack/player_stack.h"

#include "core/world.h"
#include "game/collectables/stack/stack_manager.h"
#include "game/core/field_rules.h"
#include "game/flow/game_trace.h"
#include "game/flow/vibration_manager.h"
#include "game/racers/player_base.h"
#include "game/racers/user_player.h"
#include "tween/tweens.h"

namespace Collectables::Stack {

void PlayerStack::ValidateFields(std::vector<engine::FieldIssue>& issues) const {
  Utilities::RequireSet(collideCollider, "collideCollider", issues);
  Utilities::RequireSet(collectColliderForUser, "collectColliderForUser", issues);
  Utilities::RequireSet(collectColliderForAi, "collectColliderForAi", issues);
  Utilities::RequireSet(rig, "rig", issues);
}

void PlayerStack::OnTriggerEnter(engine::Collider& other) {
  if (!_canCollect || other.entity().Tag() != "Player") return;
  StackManager* manager = other.entity().FindComponentUpward<StackManager>();
  // A "Player" without a tower (no manager) cannot take anything.
  if (!manager || !manager->Enabled() || manager == _carrier.Get()) return;
  // Asked before anything changes, so a full tower leaves the item as it was, still free for
  // another racer.
  if (!manager->CanTakeStack()) return;
  OnCollect.Raise(this);
  // The old carrier must drop the item before _carrier is overwritten, or its list would still
  // name it and PopStack could hand it out from the wrong tower.
  if (StackManager* previous = _carrier.Get()) previous->Forget(this);
  _carrier = manager;
  // For a rival the user's collider stays on, so the user's racer can still take the item from
  // that rival's tower.
  if (manager->entity().FindComponent<Players::UserPlayer>()) UserStacked();
  if (collectColliderForAi) collectColliderForAi->SetEnabled(false);
  if (collideCollider) collideCollider->SetEnabled(false);
  if (rig) rig->SetKinematic(true);
  // The returned target is shared by the items of one foot and moves with the next AddStack, so
  // the jump has to start right away.
  engine::Transform* target = manager->AddStack(this);
  if (Managers::GameTrace::On()) {
    const auto* racer = manager->entity().FindComponentUpward<Players::PlayerBase>();
    Managers::GameTrace::Emit("stack " + (racer ? racer->Name() : manager->entity().Name()) + " " +
                              std::to_string(manager->GetStackCount()));
  }
  if (!target) return;
  Jump(*target, true, true);
}

// Restores the colliders and the dynamic body only; the carrier, the collect flag and a jump under
// way are left as they are.
void PlayerStack::Reset() {
  if (collideCollider) collideCollider->SetEnabled(true);
  if (collectColliderForUser) collectColliderForUser->SetEnabled(true);
  if (collectColliderForAi) collectColliderForAi->SetEnabled(true);
  if (rig) rig->SetKinematic(false);
}

void PlayerStack::UserStacked() {
  if (collectColliderForUser) collectColliderForUser->SetEnabled(false);
  if (Managers::VibrationManager* v = Managers::VibrationManager::Instance()) v->VibrateLight();
}

void PlayerStack::Jump(engine::Transform& targetTransform, bool isLocal, bool isRotate, std::function<void()> OnJumpDone,
                       std::optional<float> jumpPower1, std::optional<float> jumpDuration1) {
  // The overrides are stored in the fields, so later jumps without overrides use them too.
  if (jumpPower1) jumpPower = *jumpPower1;
  if (jumpDuration1) jumpDuration = *jumpDuration1;
  if (isLocal) {
    LocalJumpPrivate(targetTransform, isRotate, std::move(OnJumpDone));
  } else {
    JumpPrivate(targetTransform, isRotate, std::move(OnJumpDone));
  }
}

// A jump that overtakes one under way (the item taken from a tower, or sent on to a tank,
// mid-flight) ends that one first, so its end is never lost.
void PlayerStack::StartJump(std::function<void()> jumpDone) {
  // The old tweens are killed before the old callback runs, and the new callback is stored only
  // after that; stored earlier, it would be called at once as the end of the old jump.
  engine::Tweens::Of(world()).KillAll(transform());
  JumpEnded();
  _jumping = true;
  _jumpDone = std::move(jumpDone);
}

void PlayerStack::JumpEnded() {
  _jumping = false;
  // The callback is moved out and the member cleared before the call, so a callback that starts
  // another jump does not have its own callback wiped afterwards.
  std::function<void()> done = std::move(_jumpDone);
  _jumpDone = nullptr;
  if (done) done();
}

void PlayerStack::LocalJumpPrivate(engine::Transform& target, bool isRotate, std::function<void()> jumpDone) {
  StartJump(std::move(jumpDone));
  // The tween works in local coordinates, so the item must share the target's parent for the
  // target's local position to mean the same place.
  entity().SetParent(target.entity().Parent(), true);
  engine::Tweens& tweens = engine::Tweens::Of(world());
  if (isRotate) tweens.LocalRotate(transform(), target.LocalRotation(), jumpDuration);
  // The item may be destroyed before the tween completes; the reference is checked then instead of
  // using a dangling this.
  engine::Ref<PlayerStack> self(this);
  tweens.LocalJump(transform(), target.LocalPosition(), jumpPower, 1, jumpDuration).OnComplete([self] {
    if (self) self->JumpEnded();
  });
}

void PlayerStack::JumpPrivate(engine::Transform& target, bool isRotate, std::function<void()> jumpDone) {
  StartJump(std::move(jumpDone));
  engine::Tweens& tweens = engine::Tweens::Of(world());
  if (isRotate) tweens.Rotate(transform(), target.Rotation(), jumpDuration);
  engine::Ref<PlayerStack> self(this);
  // The target's world position is taken here, once; the item keeps its parent and does not follow
  // a target that moves later.
  tweens.Jump(transform(), target.Position(), jumpPower, 1, jumpDuration).OnComplete([self] {
    if (self) self->JumpEnded();
  });
}

void PlayerStack::OnDestroy() {
  // A jump cut short by the level going away still has its end told.
  std::function<void()> done = std::move(_jumpDone);
  _jumpDone = nullptr;
  if (done) done();
}

}  // namespace Collectables::Stack
