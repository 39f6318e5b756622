/*
 * Plays a racer's particle effects on request and passes a collected piece on to the highlight of
 * the vehicle it shows at that moment. Each effect is optional: an unset particle, or a missing
 * link on the way to the vehicle, makes the call do nothing.
 */
#include "game/racers/player_effect_controller.h"

#include "game/racers/player_base.h"
#include "game/vehicles/vehicle_effect_controller.h"
#include "game/vehicles/vehicle_mesh.h"
#include "game/vehicles/vehicle_mesh_controller.h"

namespace Players {

void PlayerEffectController::OnVehicleChange() {
  if (vehicleChangeParticle) vehicleChangeParticle->Play();
}

void PlayerEffectController::OnSpeedChange(bool up) {
  engine::ParticleEffect* effect = up ? speedUpParticle.Get() : speedDownParticle.Get();
  if (effect) effect->Play();
}

void PlayerEffectController::OnCollect() {
  auto* base = entity().FindComponent<PlayerBase>();
  if (!base || !base->VehicleMeshController()) return;
  VehicleFolder::VehicleMesh* vehicle = base->VehicleMeshController()->CurrentVehicle();
  if (vehicle && vehicle->VehicleEffectController()) vehicle->VehicleEffectController()->SetHighlightEffect();
}

}  // namespace Players
