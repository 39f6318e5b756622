#pragma once
// What a racer tells about itself as it goes: spawned, opened a vehicle, knocked back, got up,
// hit, broke down, respawned, threw pieces, collected one, crossed the finish, stood on its
// podium step, rose with the podium. The controllers raise these on their
// racer (PlayerBase::Notify); the trace prints them and the look bindings (colours, rider
// animation) listen to them, so no controller depends on a binding. A raise allocates nothing.
#include <cstdint>

#include "game/vehicles/vehicle_type.h"

namespace Players {

class PlayerBase;

enum class RacerEventKind : int32_t {
  Spawn,          // placed by the racer spawner; `vehicle` = its start vehicle, `count` = spawn index
  VehicleOpened,  // a vehicle of a real type is shown; `vehicle`
  KnockBack,      // thrown back by `other`
  GetUp,          // the knock-back is over and the racer drives again
  Hit,            // its vehicle was hit by `other`; `count` of `max` hits taken
  Break,          // its vehicle broke down
  Respawn,        // put back at a spawn point on a fresh vehicle
  Throw,          // its vehicle threw `count` pieces
  Collect,        // it collected a piece thrown by `other`; `progress` of `progressMax` after it
  Finish,         // crossed the finish (or was placed by the race's time limit); `count` = place
  OnStep,         // stands on its podium step
  PodiumRise,     // the podium rises; `count` = its place (1 won)
};

struct RacerEvent {
  RacerEventKind kind = RacerEventKind::Spawn;
  const PlayerBase* other = nullptr;
  VehicleFolder::VehicleType vehicle = VehicleFolder::VehicleType::None;
  int count = 0;
  int max = 0;
  float progress = 0;
  float progressMax = 0;
};

}  // namespace Players
