#pragma once
// Keeps the race close: while the game is in GAME, a rival that trails the user's racer along the
// track (world Z) by more than maxDistance gets speedBoostAmount added to its speed multiplier,
// once; when it is back within maxDistance - offset its multiplier is reset to 1 (every frame it
// is that close). When the level ends the rival's navigation agent is switched off.
//
// A reset of the multiplier by anything else (a vehicle switch at a gate, an evolution, a
// respawn) takes the boost away too, so the helper forgets it and boosts the rival again on its
// next frame if it is still far behind. A finished rival is left alone.
#include <cstdint>

#include "core/entity.h"
#include "core/fields.h"
#include "game/flow/game_state_event.h"

namespace Players {
class PlayerBase;
class UserPlayer;
}  // namespace Players

namespace Players::EnemyFolder {

class EnemyDistanceHelper : public engine::Component {
 public:
  float maxDistance = 0;
  float offset = 0;
  float speedBoostAmount = 2;

  static void DeclareFields(engine::FieldList<EnemyDistanceHelper>& f) {
    f.Add("maxDistance", &EnemyDistanceHelper::maxDistance).AtLeast(0);
    f.Add("offset", &EnemyDistanceHelper::offset).AtLeast(0);
    f.Add("speedBoostAmount", &EnemyDistanceHelper::speedBoostAmount, 2.0f);
  }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;
  void OnGameStateChange(GameStates state);

  void DeactivateSpeedBoost() { _speedBoostActive = false; }
  bool IsBoosted() const { return _speedBoostActive; }

 private:
  void Boost(bool on);

  engine::Ref<Players::UserPlayer> _user;
  Players::PlayerBase* _playerBase = nullptr;
  bool _isActive = false;
  bool _speedBoostActive = false;
  uint32_t _boostResets = 0;  // the rival's multiplier resets when the boost was added
};

}  // namespace Players::EnemyFolder
