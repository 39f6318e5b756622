/*
 * Moves a car piece between two states told apart by _canCollect: loose under physics, or claimed
 * and flying to its target. Collect starts the second state and a shrink tween whose end calls
 * ReturnToPool, while OnUpdate does the flying. OnEnterPool restores the first state for the next
 * throw.
 */
#include "game/collectables/collectable_car_piece.h"

#include <algorithm>

#include "core/random.h"
#include "core/world.h"
#include "game/core/pools_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_info.h"
#include "game/racers/player_base.h"
#include "physics/collider.h"
#include "physics/constant_force.h"
#include "physics/rigid_body.h"
#include "tween/tweens.h"

namespace Collectables {

void CollectableCarPiece::ValidateFields(std::vector<engine::FieldIssue>& issues) const {
  // Written as a negated comparison so that NaN is refused too.
  if (!(movementSmoothness >= 0)) issues.push_back({"movementSmoothness", "must not be negative"});
}

void CollectableCarPiece::OnCreate() { _rb = entity().FindComponentUpward<engine::RigidBody>(); }

void CollectableCarPiece::OnImpact(const glm::vec3& direction, const engine::AssetRef<engine::Material>* mat) {
  if (mat && *mat && currentRenderer) currentRenderer->SetMaterial(*mat);
  const float x = engine::Random::Range(-1.0f, 1.0f);
  const int y = engine::Random::Range(-1, 1);
  const int z = engine::Random::Range(-1, 1);
  if (!_rb) return;
  _rb->AddImpulse(direction * forcePower);
  _rb->AddImpulseTorque(glm::vec3(x * torqueValue, torqueValue * static_cast<float>(y), torqueValue * static_cast<float>(z)));
}

// True makes the piece a kinematic trigger without its constant force, so OnUpdate alone moves it;
// false gives it back to physics.
void CollectableCarPiece::UpdateComponents(bool on) {
  if (auto* collider = entity().FindComponent<engine::Collider>()) {
    collider->SetTrigger(on);
    if (engine::RigidBody* body = collider->AttachedRigidBody()) body->SetKinematic(on);
  }
  if (auto* force = entity().FindComponent<engine::ConstantForce>()) force->SetEnabled(!on);
}

void CollectableCarPiece::Collect() {
  // A repeated call must not start a second tween, which would return the piece twice.
  if (!_canCollect) return;
  _canCollect = false;
  UpdateComponents(true);
  engine::Tweens::Of(world()).Scale(transform(), 0.0f, 0.8f).OnComplete([this] { ReturnToPool(); });
}

void CollectableCarPiece::OnUpdate() {
  if (_canCollect) return;
  Players::PlayerBase* target = TargetPlayerBase.Get();
  if (!target || !target->collectPoint) return;
  const glm::vec3 p = transform().Position();
  const glm::vec3 goal = target->collectPoint->transform().Position();
  // At smoothness 10 a 0.02 s frame covers 0.2 of the remaining distance; a 0.2 s frame would give
  // 2 and overshoot, so it is clamped to 1.
  const float t = std::clamp(movementSmoothness * world().time().DeltaTime(), 0.0f, 1.0f);
  transform().SetPosition(p + (goal - p) * t);
}

void CollectableCarPiece::OnEnterPool() {
  if (LevelInfo* level = _trackedBy.Get()) level->ForgetPiece(*this);
  // TargetPlayerBase keeps its old value, which OnUpdate ignores while this is true.
  _canCollect = true;
  UpdateComponents(false);
  transform().SetLocalScale(glm::vec3(1.0f));
}

void CollectableCarPiece::ReturnToPool() {
  // An early return can interrupt the shrink, which would otherwise go on scaling a pooled piece.
  engine::Tweens::Of(world()).KillAll(transform());
  Managers::GameManager* gm = Managers::GameManager::Instance();
  LevelInfo* level = gm ? gm->levelInfo.Get() : nullptr;
  auto pool = level ? level->GetCollectableCarPiecePool()
                    : Structure::Pool_Spawner::ComponentPoolSimple<CollectableCarPiece>{};
  if (!pool && Structure::Pool_Spawner::PoolsManager::Instance()) {
    pool = Structure::Pool_Spawner::PoolsManager::Instance()->GetMyPoolSimple<CollectableCarPiece>();
  }
  if (pool) {
    pool.Push(this);
  } else {
    // With no pool to take it, the piece is reset and switched off here.
    OnEnterPool();
    entity().SetActive(false);
  }
}

}  // namespace Collectables
