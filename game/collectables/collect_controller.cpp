/*
 * Turns a trigger contact into a pickup: the contact is filtered first, then the piece is claimed,
 * and only then do the racer's event, progress and effect follow.
 */
#include "game/collectables/collect_controller.h"

#include <typeinfo>

#include "core/entity.h"
#include "game/collectables/collectable_car_piece.h"
#include "game/racers/player_base.h"
#include "game/racers/player_effect_controller.h"
#include "game/racers/user_player.h"
#include "game/vehicles/vehicle_progress_controller.h"

namespace Collectables {

void CollectController::OnCreate() { _playerBase = entity().FindComponent<Players::PlayerBase>(); }

void CollectController::OnTriggerEnter(engine::Collider& other) {
  auto* piece = other.entity().FindComponent<CollectableCarPiece>();
  if (!piece || !_playerBase) return;
  if (piece->PlayerBase.Get() == _playerBase) return;  // its own vehicle threw it
  if (!piece->CanCollect()) return;                     // already on its way to another racer
  const Players::PlayerBase* thrower = piece->PlayerBase.Get();
  // Collect makes CanCollect false, so a second racer touching the piece is turned away above.
  piece->TargetPlayerBase = _playerBase;
  piece->Collect();
  if (auto* progress = _playerBase->VehicleProgressController()) {
    // The event goes out before UpdateProgress, hence the added one: with progress at 3 it reports
    // 4.
    _playerBase->Notify({.kind = Players::RacerEventKind::Collect,
                         .other = thrower,
                         .progress = progress->CurrentProgress() + 1,
                         .progressMax = progress->MaxAmount()});
    progress->UpdateProgress();
  }
  // typeid matches the exact class, so a type derived from UserPlayer would get no effect here.
  if (typeid(*_playerBase) == typeid(Players::UserPlayer) && _playerBase->PlayerEffectController()) {
    _playerBase->PlayerEffectController()->OnCollect();
  }
}

}  // namespace Collectables
