/*
 * Adds a one-time spin, vehicle trails and patch effects to the slow-down of ObstacleBase. Each
 * handler calls its base version first, so the speed bookkeeping runs on every visit, while
 * _players remembers who has already been spun.
 */
#include "game/track/oil_obstacle.h"

#include <algorithm>

#include "core/world.h"
#include "game/racers/player_base.h"
#include "game/vehicles/vehicle_mesh.h"
#include "game/vehicles/vehicle_mesh_controller.h"
#include "tween/tweens.h"

namespace {
Players::VehicleFolder::VehicleMesh* CurrentVehicleOf(Players::PlayerBase& racer) {
  return racer.VehicleMeshController() ? racer.VehicleMeshController()->CurrentVehicle() : nullptr;
}
}  // namespace

void OilObstacle::ValidateFields(std::vector<engine::FieldIssue>& issues) const {
  for (size_t i = 0; i < _effects.size(); ++i) {
    if (!_effects[i]) issues.push_back({"_effects[" + std::to_string(i) + "]", "must be set"});
  }
}

void OilObstacle::OnPlayerEnter(Players::PlayerBase* playerBase) {
  ObstacleBase::OnPlayerEnter(playerBase);
  const bool seen = std::any_of(_players.begin(), _players.end(),
                                [playerBase](const engine::Ref<Players::PlayerBase>& p) { return p.Get() == playerBase; });
  // A returning racer is still slowed by the base call above, but gets no second spin, trails or
  // effects.
  if (seen) return;
  _players.emplace_back(playerBase);
  if (auto* vehicle = CurrentVehicleOf(*playerBase)) vehicle->ActivateTrails();
  Spin(*playerBase);
  for (const auto& effect : _effects) {
    if (effect) effect->Play();
  }
}

void OilObstacle::Spin(Players::PlayerBase& playerBase) {
  engine::Entity* body = playerBase.dieMesh.Get();
  if (!body) return;
  engine::Tweens& tweens = engine::Tweens::Of(world());
  engine::Transform* t = &body->transform();
  // Each loop adds a full turn to the last at constant speed, so the defaults give 2 turns in 1.6
  // s. The zero-length rotation at the end sets the body exactly to zero angles.
  tweens.Turn(*t, {0.0f, 360.0f, 0.0f}, spinTime)
      .SetEase(engine::EaseType::Linear)
      .SetLoops(spinCount, engine::LoopType::Incremental)
      .OnComplete([&tweens, t] { tweens.RotateEuler(*t, glm::vec3(0.0f), 0.0f); });
}

void OilObstacle::OnPlayerExit(Players::PlayerBase* playerBase) {
  ObstacleBase::OnPlayerExit(playerBase);
  if (auto* vehicle = CurrentVehicleOf(*playerBase)) vehicle->DeactivateTrails();
  for (const auto& effect : _effects) {
    if (effect) effect->Stop();
  }
}
