#pragma once
// The racer's side of collecting: when a car piece enters the racer's collect trigger and the
// piece lies on the track (nobody took it yet) and was not thrown by this racer's own vehicle,
// the racer takes it: the piece flies to it, its progress counts one step, and the user's racer
// lights its vehicle up. A piece counts once, for the racer that took it first.
#include "core/component.h"
#include "physics/collider.h"

namespace Players {
class PlayerBase;
}

namespace Collectables {

class CollectController : public engine::Component {
 public:
  void OnCreate() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  Players::PlayerBase* _playerBase = nullptr;
};

}  // namespace Collectables
