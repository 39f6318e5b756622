#pragma once
// A speed pad on the track: the first racer over it (the user's or a rival) gets speedToAdd
// added to its speed multiplier (negative slows down) for as long as nothing resets it, with the
// speed-up or slow-down effect; the pad then vanishes for the rest of the level.
#include "core/fields.h"
#include "game/collectables/collectable.h"
#include "game/track/player_interactable_base.h"

namespace Collectables {

class SpeedCollectable : public PlayerInteractableBase, public ICollectable {
 public:
  float speedToAdd = 0;

  static void DeclareFields(engine::FieldList<SpeedCollectable>& f) { f.Add("speedToAdd", &SpeedCollectable::speedToAdd); }

  void OnPlayerTriggered(Players::PlayerBase* playerBase) override;
  void OnPlayerTriggeredExit(Players::PlayerBase*) override {}
  bool PreOnTriggerCondition() override { return true; }
  void Collect() override;

 private:
  engine::Ref<Players::PlayerBase> _currentPlayer;
};

}  // namespace Collectables
