#pragma once
// The movement of every racer: its pace (a racer pace, the current vehicle's base speed and a
// multiplier that pickups, obstacles and catch-up boosts change), the CanMove flag that every
// part of the game uses to freeze and release a racer, and the reaction to the game state.
// UserMovement drives the user's racer from the joystick; EnemyMovement a rival's agent.
//
// Whoever adds to the multiplier for a while (an obstacle while the racer is inside, a catch-up
// boost) notes MultiplierResets() when it adds: a reset in between (every vehicle switch) has
// already taken its share away, so it must not take it away again, nor believe it still holds.
// A finished racer never moves again, whatever the game state says.
#include <cstdint>

#include "core/entity.h"
#include "core/fields.h"
#include "game/flow/game_state_event.h"

namespace Players {

class PlayerBase;

class PlayerMovement : public engine::Component {
 public:
  float speed = 12;
  engine::Ref<engine::Entity> childMesh;  // the steering body
  float SpeedMultiplier = 1;
  float VehicleBaseSpeed = 20;
  Players::PlayerBase* PlayerBase = nullptr;
  bool CanMove = false;

  template <class Self>
  static void DeclareFields(engine::FieldList<Self>& f) {
    f.Add("speed", &PlayerMovement::speed, 12.0f);
    f.Add("childMesh", &PlayerMovement::childMesh);
  }

  virtual void OnStop() = 0;
  virtual void OnSetMove() = 0;
  virtual void OnSpeedChange() = 0;
  virtual void InitialStart() {}
  virtual void OnGameStateChanged(GameStates state);

  void OnCreate() override;
  void OnStart() override { InitialStart(); }
  void OnEnable() override;
  void OnDisable() override;

  float GetSpeed() const { return speed + VehicleBaseSpeed; }
  void SetSpeedMultiplier(float value);
  void SetVehicleBaseSpeed(float value);
  void ResetSpeedMultiplier();
  // How many times the multiplier was reset to 1 so far (it wraps; compare for equality only).
  uint32_t MultiplierResets() const { return _multiplierResets; }
  void Stop(bool isRotationAdjust);
  void SetNormalMove();

 private:
  uint32_t _multiplierResets = 0;
  void StateChanged(GameStates state) { OnGameStateChanged(state); }
  engine::Delegate<void(GameStates)> StateCallback() {
    return engine::Delegate<void(GameStates)>::Bind<&PlayerMovement::StateChanged>(this);
  }
};

}  // namespace Players
