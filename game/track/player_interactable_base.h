#pragma once
// The base of everything on the track that a racer drives into: a trigger volume that turns
// the physics' trigger enter and exit into calls carrying the racer (PlayerBase) whose collider
// caused them. PreOnTriggerCondition() gates entries (not exits); a collider with no racer above
// it is ignored.
//
// Who is inside is kept per racer, counting the racer's colliders in the volume: a racer enters
// with its first collider in and leaves with its last collider out, and only a racer that
// entered can leave. So each racer gets exactly one exit for each entry, whoever else drives
// through meanwhile, and a racer already inside is not seen entering again. If the volume
// itself goes (deactivated), every racer inside leaves with it.
#include <vector>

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

  void OnCreate() override { _inside.reserve(8); }
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  void OnDisable() override;

  bool IsInside(const Players::PlayerBase* playerBase) const { return Find(playerBase) >= 0; }

 protected:
  // Forgets who is inside, so that a racer still inside is seen entering again (its exits
  // then find nothing to leave).
  void ResetTrigger() { _inside.clear(); }

 private:
  struct Occupant {
    engine::Ref<Players::PlayerBase> racer;
    int colliders = 0;
  };
  int Find(const Players::PlayerBase* playerBase) const;
  std::vector<Occupant> _inside;
};
