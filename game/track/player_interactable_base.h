#pragma once
// The base of everything on the track that a racer drives into: a trigger volume that turns
// the physics' trigger enter and exit into calls carrying the racer (PlayerBase) whose collider
// caused them. PreOnTriggerCondition() gates entries (not exits); a collider with no racer above
// it is ignored. While the volume is occupied, further entries are ignored until an exit.
#include "core/entity.h"
#include "physics/collider.h"

namespace Players {
class PlayerBase;
}

class PlayerInteractableBase : public engine::Component {
 public:
  virtual void OnPlayerTriggered(Players::PlayerBase* playerBase) = 0;
  virtual void OnPlayerTriggeredExit(Players::PlayerBase* playerBase) = 0;
  virtual bool PreOnTriggerCondition() = 0;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 protected:
  // Free again: the next racer entering is seen.
  void ResetTrigger() { _isTrigger = false; }

 private:
  bool _isTrigger = false;
};
