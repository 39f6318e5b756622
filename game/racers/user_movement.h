#pragma once
// Drives the user's racer: every frame it moves the racer's root along the joystick's direction
// (in the root's own axes) at the racer's pace, and every physics step it turns the steering
// body to face that direction. Only the direction of the joystick counts, not how far it leans.
//
// The racer stays on the walkable road (the level's navigation mesh): a step that would leave it
// ends at the road's edge, so pushing against the edge slides along it instead of stopping.
//
// The pace is (speed + VehicleBaseSpeed) x SpeedMultiplier, never below 0, so pickups,
// obstacles and other multiplier changes act on the user's racer as they do on rivals.
#include <glm/glm.hpp>

#include "game/racers/player_movement.h"

namespace Players {

class UserMovement : public PlayerMovement {
 public:
  static void DeclareFields(engine::FieldList<UserMovement>& f) { PlayerMovement::DeclareFields(f); }

  void OnStop() override {}
  void OnSetMove() override {}
  void OnSpeedChange() override {}

  void OnUpdate() override;
  void OnPhysicsStep() override;

  // Units per second along the joystick direction.
  float Pace() const;
  glm::vec2 GetInputs() const;
  void Move();
  void RotationIdle();

 private:
  // How far off the road a step may end and still be brought back onto it.
  static constexpr float kRoadReach = 4.0f;
  static glm::vec3 Direction(glm::vec2 inputs);
  void KeepOnRoad(glm::vec3& to) const;
  glm::vec2 _inputs{0.0f};
};

}  // namespace Players
