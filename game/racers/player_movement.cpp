/*
 * Switches a racer's CanMove flag and keeps its pace values, while the motion itself is left to
 * the subclasses. Game state changes arrive through a subscription held while the component is
 * enabled. The setters store their value first and call the subclass hook afterwards, so the hook
 * sees the new value.
 */
#include "game/racers/player_movement.h"

#include "game/racers/player_base.h"

namespace Players {

// The member PlayerBase hides the class of that name, hence the qualified type.
void PlayerMovement::OnCreate() { PlayerBase = entity().FindComponent<Players::PlayerBase>(); }

void PlayerMovement::OnEnable() { Managers::GameStateEvent::OnGameStateChange.Subscribe(StateCallback()); }

void PlayerMovement::OnDisable() { Managers::GameStateEvent::OnGameStateChange.Unsubscribe(StateCallback()); }

void PlayerMovement::OnGameStateChanged(GameStates state) {
  CanMove = state == GameStates::GAME && !(PlayerBase && PlayerBase->IsFinished());
  // Other states than GAME only clear the flag; these two also run the subclass's OnStop.
  if (state == GameStates::LEVELCOMPLETE || state == GameStates::GAMEOVER) {
    CanMove = false;
    OnStop();
  }
}

void PlayerMovement::SetSpeedMultiplier(float value) {
  // Adds to the multiplier: from 1, a call with 0.5 gives 1.5, and a later call with -0.5 brings
  // it back to 1.
  SpeedMultiplier += value;
  OnSpeedChange();
}

void PlayerMovement::SetVehicleBaseSpeed(float value) {
  VehicleBaseSpeed = value;
  OnSpeedChange();
}

void PlayerMovement::ResetSpeedMultiplier() {
  SpeedMultiplier = 1;
  ++_multiplierResets;
  OnSpeedChange();
}

void PlayerMovement::Stop(bool isRotationAdjust) {
  CanMove = false;
  OnStop();
  if (isRotationAdjust && childMesh) childMesh->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
}

void PlayerMovement::SetNormalMove() {
  if (PlayerBase && PlayerBase->IsFinished()) return;  // finishing is final
  CanMove = true;
  OnSetMove();
}

}  // namespace Players
