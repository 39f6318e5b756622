/*
 * Translates racer events into bools and triggers on the rider's AnimManager. The binding
 * subscribes to its racer when created and unsubscribes when destroyed; in between, each event
 * passes through OnRacerEvent. Vehicle poses and walking are bools that hold until they are
 * changed, while falls, results and the return to Idle are triggers. ShowVehiclePose applies the
 * pose together with the rider's seat and visibility, both read from the vehicle's attribute.
 */
#include "game/racers/rider_animation_binding.h"

#include "game/racers/anim_manager.h"
#include "game/racers/player_base.h"
#include "game/racers/player_collision_controller.h"
#include "game/vehicles/vehicle_mesh_controller.h"

namespace Players {
namespace {
using Callback = engine::Delegate<void(PlayerBase&, const RacerEvent&)>;
// The poses that exclude one another. PoseOn accepts only these, and showing a vehicle or
// finishing runs over the same list, so a new vehicle pose must be added here to be both set and
// cleared.
constexpr AnimState kVehiclePoses[] = {AnimState::OnSkateboard, AnimState::OnBicycle, AnimState::OnBike};
// These two ids repeat the names of the AnimState members Death and FallBack, which are also the
// parameters' names; renaming one means changing it here too.
const uint32_t kDeath = engine::AnimationController::ParameterId("Death");
const uint32_t kFallBack = engine::AnimationController::ParameterId("FallBack");
}  // namespace

void RiderAnimationBinding::OnCreate() {
  _racer = entity().FindComponent<PlayerBase>();
  _anim = entity().FindComponent<AnimManager>();
  if (PlayerBase* racer = _racer.Get()) racer->OnRacerEvent.Subscribe(Callback::Bind<&RiderAnimationBinding::OnRacerEvent>(this));
}

void RiderAnimationBinding::OnDestroy() {
  // The subscription points at this object, so it has to end before the object does. The method
  // and object bound here must be the same as in OnCreate.
  if (PlayerBase* racer = _racer.Get()) racer->OnRacerEvent.Unsubscribe(Callback::Bind<&RiderAnimationBinding::OnRacerEvent>(this));
}

const VehicleFolder::VehicleAttribute* RiderAnimationBinding::AttributeOf(VehicleFolder::VehicleType type) const {
  const PlayerBase* racer = _racer.Get();
  const VehicleFolder::VehicleMeshController* vehicles = racer ? racer->VehicleMeshController() : nullptr;
  return vehicles && vehicles->vehicleAttributeParent ? vehicles->vehicleAttributeParent->GetVehicleAttributeByType(type)
                                                      : nullptr;
}

AnimState RiderAnimationBinding::PoseOn(VehicleFolder::VehicleType type) const {
  const VehicleFolder::VehicleAttribute* a = AttributeOf(type);
  // Idle is the answer both for a type without an attribute and for an attribute whose state is
  // not a vehicle pose, such as Run.
  if (!a) return AnimState::Idle;
  for (AnimState pose : kVehiclePoses) {
    if (a->currentState == pose) return pose;
  }
  return AnimState::Idle;
}

void RiderAnimationBinding::ShowVehiclePose(VehicleFolder::VehicleType type) {
  AnimManager* anim = _anim.Get();
  if (!anim) return;
  // A finished rider stays off its vehicle (walking, then standing on the podium).
  const bool finished = _racer && _racer->IsFinished();
  const AnimState pose = finished ? AnimState::None : PoseOn(type);
  // Sets the matching bool and clears the others: OnBicycle gives false, true, false in list
  // order. Idle and None match no entry, so they clear all three.
  for (AnimState p : kVehiclePoses) anim->SetAnimBool(p, p == pose);
  const VehicleFolder::VehicleAttribute* a = AttributeOf(type);
  if (!a || !anim->GetAnimator()) return;
  engine::Entity& rider = anim->GetAnimator()->entity();
  // Visibility and seat are applied to a finished rider as well; only the pose is withheld from
  // it.
  rider.SetActive(a->isPlayerOpen);
  rider.transform().SetLocalPosition(a->playerPosition);
}

void RiderAnimationBinding::OnRacerEvent(PlayerBase&, const RacerEvent& e) {
  AnimManager* anim = _anim.Get();
  if (!anim) return;
  switch (e.kind) {
    case RacerEventKind::Spawn:
    case RacerEventKind::VehicleOpened: ShowVehiclePose(e.vehicle); break;
    case RacerEventKind::KnockBack:
      // The hit that breaks the vehicle knocks back too: the rider dies rather than falls.
      if (!(_racer && _racer->PlayerCollisionController() && _racer->PlayerCollisionController()->IsBusy)) {
        anim->SetAnimTrigger(AnimState::FallBack);
      }
      break;
    case RacerEventKind::Break: anim->SetAnimTrigger(AnimState::Death); break;
    case RacerEventKind::Finish:
      // The pose bools would otherwise stay set under the walk. A vehicle shown after the finish
      // does not bring them back, because ShowVehiclePose checks IsFinished.
      for (AnimState p : kVehiclePoses) anim->SetAnimBool(p, false);
      anim->SetWalkAnimBool(true);
      break;
    case RacerEventKind::OnStep: anim->SetWalkAnimBool(false); break;
    case RacerEventKind::PodiumRise: anim->SetAnimTrigger(e.count == 1 ? AnimState::Win : AnimState::Fail); break;
    case RacerEventKind::Respawn:
      // A rider hidden with its body while broken down still holds the triggers of its fall.
      if (engine::AnimationController* rig = anim->GetAnimator()) {
        // The old triggers are cleared before Idle is raised, so that no leftover fall competes
        // with it.
        rig->ResetTrigger(kDeath);
        rig->ResetTrigger(kFallBack);
      }
      anim->SetAnimTrigger(AnimState::Idle);
      break;
    default: break;
  }
}

}  // namespace Players
