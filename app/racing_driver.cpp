#include "racing_driver.h"

#include <limits>

#include "core/entity.h"
#include "game/collectables/collectable_car_piece.h"
#include "game/flow/level_info.h"
#include "game/racers/player_base.h"
#include "game/racers/player_collision_controller.h"
#include "game/rivals/player_spawner.h"

namespace app {
namespace {

glm::vec2 Ground(const glm::vec3& p) { return {p.x, p.z}; }

// Still on its vehicle: shown, and not broken down.
bool Crashable(const Players::PlayerBase& racer) {
  if (!racer.entity().ActiveInHierarchy()) return false;
  if (racer.dieMesh && !racer.dieMesh->ActiveInHierarchy()) return false;
  const Players::PlayerCollisionController* collision = racer.PlayerCollisionController();
  return !collision || !collision->IsBusy;
}

}  // namespace

glm::vec2 RacingDriver::Choose(const LevelInfo& level, const Players::PlayerBase& user) const {
  const glm::vec2 at = Ground(user.transform().Position());
  float best = std::numeric_limits<float>::infinity();
  glm::vec2 goal = at;
  for (const auto& ref : level.PiecesOutOfPool()) {
    const Collectables::CollectableCarPiece* piece = ref.Get();
    if (!piece || !piece->CanCollect() || !piece->entity().ActiveInHierarchy()) continue;
    if (piece->PlayerBase.Get() == &user) continue;  // its own vehicle's: not collectable by it
    const glm::vec2 p = Ground(piece->transform().Position());
    const float d = glm::dot(p - at, p - at);
    if (d < best) best = d, goal = p;
  }
  if (best == std::numeric_limits<float>::infinity() && level.PlayerSpawner) {
    for (const Players::PlayerBase* racer : level.PlayerSpawner->SpawnedPlayers()) {
      if (!racer || racer == &user || !Crashable(*racer)) continue;
      const glm::vec2 p = Ground(racer->transform().Position());
      const float d = glm::dot(p - at, p - at);
      if (d < best) best = d, goal = p;
    }
  }
  return goal - at;
}

}  // namespace app
