/*
 * Moves its entity a fraction of the remaining way towards the target after the frame's updates.
 * While it is enabled, the spawn event supplies the target and the game state event switches
 * following on or off. Both a target and the switch are needed before anything moves.
 */
#include "game/racers/camera_follow.h"

#include <algorithm>

#include "core/world.h"
#include "game/racers/user_player.h"
#include "game/rivals/player_spawner.h"

namespace CameraScripts {
namespace {
using SpawnDelegate = engine::Delegate<void(Players::UserPlayer*)>;
using StateDelegate = engine::Delegate<void(GameStates)>;
}  // namespace

void CameraFollow::OnEnable() {
  Players::PlayerSpawner::OnPlayerSpawnDone.Subscribe(SpawnDelegate::Bind<&CameraFollow::OnPlayerSpawnDone>(this));
  Managers::GameStateEvent::OnGameStateChange.Subscribe(StateDelegate::Bind<&CameraFollow::OnGameStateChange>(this));
}

void CameraFollow::OnDisable() {
  // Must bind the same method and object as OnEnable, since that pair identifies the subscription
  // to remove.
  Players::PlayerSpawner::OnPlayerSpawnDone.Unsubscribe(SpawnDelegate::Bind<&CameraFollow::OnPlayerSpawnDone>(this));
  Managers::GameStateEvent::OnGameStateChange.Unsubscribe(StateDelegate::Bind<&CameraFollow::OnGameStateChange>(this));
}

void CameraFollow::OnPlayerSpawnDone(Players::UserPlayer* userPlayer) {
  _target = userPlayer ? &userPlayer->entity() : nullptr;
}

void CameraFollow::OnGameStateChange(GameStates states) {
  // States other than these two leave the flag alone, so LEVELCOMPLETE does not stop the camera.
  if (states == GameStates::GAME) _canFollow = true;
  if (states == GameStates::GAMEOVER) _canFollow = false;
}

void CameraFollow::OnAfterUpdate() {
  engine::Entity* target = _target.Get();
  if (!target || !_canFollow) return;
  const glm::vec3 p = transform().Position();
  const glm::vec3 q = target->transform().Position();
  // An axis that is not followed aims at its own current value, so its difference is zero and it
  // stays put.
  const glm::vec3 d(canFollowX ? q.x - offset.x : p.x, canFollowY ? q.y - offset.y : p.y,
                    canFollowZ ? q.z - offset.z : p.z);
  // With smoothness 3 a frame of 0.02 s covers 0.06 of the gap. A frame of 0.5 s would give 1.5
  // and overshoot, so the clamp lands it exactly on the goal.
  const float t = std::clamp(world().time().DeltaTime() * smoothness, 0.0f, 1.0f);
  transform().SetPosition(p + (d - p) * t);
}

}  // namespace CameraScripts
