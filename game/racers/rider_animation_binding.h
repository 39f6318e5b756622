#pragma once
// Animates a racer's rider through its AnimManager as the racer goes: on each vehicle it shows
// (from the spawn on) the rider takes the vehicle's pose from the catalogue (OnSkateboard,
// OnBicycle or OnBike, else Idle), sits at the catalogue's playerPosition (its local position
// under the body it rides with) and is shown or hidden as the catalogue says; a knock-back plays
// FallBack, a break-down Death, a respawn Idle (and the vehicle's pose once it shows). At the
// finish the rider walks (Walk) until it stands on its podium step; when the podium rises the
// winner plays Win and every other racer Fail.
#include "core/entity.h"
#include "game/racers/player_enums.h"
#include "game/racers/racer_event.h"
#include "game/vehicles/vehicle_attribute.h"

namespace Players {

class AnimManager;

class RiderAnimationBinding : public engine::Component {
 public:
  void OnCreate() override;
  void OnDestroy() override;

  // The pose the rider takes on a vehicle of `type`.
  Players::AnimState PoseOn(VehicleFolder::VehicleType type) const;

 private:
  void OnRacerEvent(PlayerBase& racer, const RacerEvent& e);
  void ShowVehiclePose(VehicleFolder::VehicleType type);
  const VehicleFolder::VehicleAttribute* AttributeOf(VehicleFolder::VehicleType type) const;

  engine::Ref<PlayerBase> _racer;
  engine::Ref<AnimManager> _anim;
};

}  // namespace Players
