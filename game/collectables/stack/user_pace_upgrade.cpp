#include "game/collectables/stack/user_pace_upgrade.h"

#include "core/entity.h"
#include "game/collectables/stack/pace_upgrade.h"
#include "game/racers/player_movement.h"

namespace Collectables::Stack {

void UserPaceUpgrade::OnStart() {
  _started = true;
  Refresh();
}

void UserPaceUpgrade::OnEnable() { PaceUpgrade::OnUpgraded.Subscribe(Callback()); }

void UserPaceUpgrade::OnDisable() { PaceUpgrade::OnUpgraded.Unsubscribe(Callback()); }

// Adds only the difference to what it added before, so that the racer's own pace and whatever
// else changed it stay as they are.
void UserPaceUpgrade::Refresh(int) {
  if (!_started) return;
  Players::PlayerMovement* movement = entity().FindComponent<Players::PlayerMovement>();
  if (!movement) return;
  const float pace = PaceUpgrade::Pace();
  movement->speed += pace - _applied;
  _applied = pace;
  movement->SetSpeedMultiplier(0.0f);  // re-applies the pace
}

}  // namespace Collectables::Stack
