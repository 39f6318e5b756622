/*
 * Decides whether a contact is a hit and carries out its results. VehiclePart asks CanTrigger,
 * lists the racer and calls Impact, which counts the hit, lets the part throw its pieces and
 * passes the hitter on to the racer's collision controller. The hit count drives the health bar,
 * the Hit event and the breakdown, and stays until Refit clears it.
 */
#include "game/vehicles/vehicle_part_parent.h"

#include <algorithm>

#include "game/racers/player_base.h"
#include "game/racers/player_collision_controller.h"
#include "game/racers/player_death_controller.h"
#include "game/vehicles/vehicle_health_bar_controller.h"
#include "game/vehicles/vehicle_part.h"

namespace Players::VehicleFolder {

// GetHealthPer divides by maxCollisionCount, and VehiclePart takes its throw direction from
// centerTransform.
void VehiclePartParent::ValidateFields(std::vector<engine::FieldIssue>& issues) const {
  if (maxCollisionCount < 1) issues.push_back({"maxCollisionCount", "must be at least 1"});
  if (!centerTransform) issues.push_back({"centerTransform", "must be set"});
}

void VehiclePartParent::OnCreate() {
  _playerBase = entity().FindComponentUpward<Players::PlayerBase>();
  _triggerPlayerList.reserve(8);
}

void VehiclePartParent::Impact(VehiclePart& part, Players::PlayerBase* otherPlayerBase) {
  // The racer's own colliders can enter its parts' triggers too, and must not damage its vehicle.
  if (otherPlayerBase == _playerBase || IsBusy) return;
  // Nothing is hit once either side has finished or the level is over.
  if ((_playerBase && !_playerBase->InRace()) || (otherPlayerBase && !otherPlayerBase->InRace())) return;
  // Counting comes first because the multiplier below reads the new count. With a maximum of 3,
  // hits one and two throw the normal amount and the third throws double.
  CheckVehicleHealth(otherPlayerBase);
  part.Impact(_currentCollisionCount >= maxCollisionCount ? 2 : 1);
  if (_playerBase && _playerBase->PlayerCollisionController()) {
    _playerBase->PlayerCollisionController()->Impact(otherPlayerBase);
  }
}

void VehiclePartParent::CheckVehicleHealth(const Players::PlayerBase* hitter) {
  _currentCollisionCount += 1;
  // Without a racer above the body the hit is still counted, but there is nobody to inform or
  // break down.
  if (!_playerBase) return;
  if (auto* bar = _playerBase->VehicleHealthBarController()) bar->SetValue(GetHealthPer());
  _playerBase->Notify(
      {.kind = RacerEventKind::Hit, .other = hitter, .count = _currentCollisionCount, .max = maxCollisionCount});
  // The bar and the Hit event are updated before the breakdown starts, so listeners learn of the
  // final hit before its consequence.
  if (_currentCollisionCount >= maxCollisionCount && _playerBase->PlayerDeathController()) {
    _playerBase->PlayerDeathController()->Die();
  }
}

// True while the racer is not listed, that is, when a new contact may count as a hit.
bool VehiclePartParent::CanTrigger(const Players::PlayerBase* playerBase) const {
  return std::none_of(_triggerPlayerList.begin(), _triggerPlayerList.end(),
                      [playerBase](const engine::Ref<Players::PlayerBase>& p) { return p.Get() == playerBase; });
}

void VehiclePartParent::AddPlayerToTriggerList(Players::PlayerBase* playerBase) { _triggerPlayerList.emplace_back(playerBase); }

void VehiclePartParent::RemovePlayerFromTriggerList(const Players::PlayerBase* pLayerBase) {
  for (auto it = _triggerPlayerList.begin(); it != _triggerPlayerList.end(); ++it) {
    if (it->Get() == pLayerBase) {
      _triggerPlayerList.erase(it);
      // Removes one entry and leaves at once, since the erase invalidates the iterator.
      return;
    }
  }
}

float VehiclePartParent::GetHealthPer() const {
  // One hit out of 4 leaves 0.75. A maximum below 1 reads as no health instead of dividing by
  // zero.
  return maxCollisionCount > 0 ? 1.0f - static_cast<float>(_currentCollisionCount) / static_cast<float>(maxCollisionCount)
                               : 0.0f;
}

void VehiclePartParent::Refit() {
  _currentCollisionCount = 0;
  // A racer still listed when the body was hidden would otherwise be unable to hit it once it is
  // shown again.
  _triggerPlayerList.clear();
  IsBusy = false;
}

}  // namespace Players::VehicleFolder
