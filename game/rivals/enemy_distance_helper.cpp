/*
 * Compares the world Z of the user's racer and the rival each frame and switches a speed boost on
 * above one gap and off below a smaller one. Game state events control it: GAME fetches the user's
 * racer and activates the update, LEVELCOMPLETE or GAMEOVER ends it. The boost flag is paired with
 * the movement's reset count, so a reset made elsewhere is noticed on the next update.
 */
#include "game/rivals/enemy_distance_helper.h"

#include "game/flow/game_manager.h"
#include "game/flow/game_trace.h"
#include "game/flow/level_info.h"
#include "game/racers/player_movement.h"
#include "game/racers/user_player.h"
#include "game/rivals/enemy_ai.h"
#include "nav/navigation_agent.h"

namespace Players::EnemyFolder {
namespace {
using StateCallback = engine::Delegate<void(GameStates)>;
}

void EnemyDistanceHelper::ValidateFields(std::vector<engine::FieldIssue>& issues) const {
  if (!entity().FindComponent<EnemyAI>()) issues.push_back({"", "the catch-up helper belongs on a rival (an EnemyAI root)"});
}

void EnemyDistanceHelper::OnCreate() { _playerBase = entity().FindComponent<Players::PlayerBase>(); }

void EnemyDistanceHelper::OnEnable() {
  Managers::GameStateEvent::OnGameStateChange.Subscribe(StateCallback::Bind<&EnemyDistanceHelper::OnGameStateChange>(this));
}

void EnemyDistanceHelper::OnDisable() {
  // Must bind the same method and object as OnEnable, as the subscription is found by an equal
  // delegate.
  Managers::GameStateEvent::OnGameStateChange.Unsubscribe(StateCallback::Bind<&EnemyDistanceHelper::OnGameStateChange>(this));
}

void EnemyDistanceHelper::OnGameStateChange(GameStates state) {
  if (state == GameStates::LEVELCOMPLETE || state == GameStates::GAMEOVER) {
    if (auto* enemy = dynamic_cast<EnemyAI*>(_playerBase); enemy && enemy->NavigationAgent()) enemy->NavigationAgent()->SetEnabled(false);
    _isActive = false;
  } else if (state == GameStates::GAME) {
    Managers::GameManager* gm = Managers::GameManager::Instance();
    LevelInfo* level = gm ? gm->levelInfo.Get() : nullptr;
    // Without a manager or level this is null, and OnUpdate then does nothing.
    _user = level ? level->userPlayer.Get() : nullptr;
    _isActive = true;
  }
}

void EnemyDistanceHelper::Boost(bool on) {
  _speedBoostActive = on;
  if (Managers::GameTrace::On()) Managers::GameTrace::Emit("boost " + _playerBase->Name() + (on ? " on" : " off"));
}

void EnemyDistanceHelper::OnUpdate() {
  Players::UserPlayer* user = _user.Get();
  if (!_isActive || !user || !_playerBase || _playerBase->IsFinished()) return;
  Players::PlayerMovement* movement = _playerBase->PlayerMovement();
  if (!movement) return;
  // Whatever reset the multiplier since the boost took the boost with it.
  if (_speedBoostActive && movement->MultiplierResets() != _boostResets) Boost(false);
  const float gap = user->transform().Position().z - _playerBase->transform().Position().z;
  // A boost forgotten just above can start again in this same update.
  if (gap > maxDistance && !_speedBoostActive) {
    Boost(true);
    movement->SetSpeedMultiplier(speedBoostAmount);
    // Read after SetSpeedMultiplier, so a count changed by that call itself is not mistaken for an
    // outside reset.
    _boostResets = movement->MultiplierResets();
  }
  // With maxDistance 20 and offset 5 the boost starts above a gap of 20 and ends at 15 or less; in
  // between nothing changes. A rival 3 units ahead has gap -3, and -3 + 5 = 2 resets it too.
  if (gap + offset <= maxDistance) {
    if (_speedBoostActive) Boost(false);
    movement->ResetSpeedMultiplier();
  }
}

}  // namespace Players::EnemyFolder
