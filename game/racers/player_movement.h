#pragma once
// The movement of every racer: its pace (a racer pace, the current vehicle's base speed and a
// multiplier that pickups, obstacles and catch-up boosts change), the CanMove flag that every
// part of the game uses to freeze and release a racer, and the reaction to the game state.
// UserMovement drives the user's racer from the joystick; EnemyMovement a rival's agent.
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
  void Stop(bool isRotationAdjust);
  void SetNormalMove();

 private:
  void StateChanged(GameStates state) { OnGameStateChanged(state); }
  engine::Delegate<void(GameStates)> StateCallback() {
    return engine::Delegate<void(GameStates)>::Bind<&PlayerMovement::StateChanged>(this);
  }
};

}  // namespace Players
