#pragma once
// A money coin on the track. When the user's racer takes it (rivals leave it where it is) its
// value is added to the saved balance at once (the store has it on disk when the pickup
// returns), then the coin announces itself for the flying icon of the money counter and
// vanishes for the rest of the level.
//
// OnCurrencyChange means "this much money reached the counter": the overlay raises it when a
// flying icon arrives and the counter counts up by it. It never touches the saved balance,
// which the coin wrote already.
#include "core/event.h"
#include "core/fields.h"
#include "core/transform.h"
#include "game/collectables/collectable.h"
#include "game/track/player_interactable_base.h"

namespace Collectables {

class Currency : public PlayerInteractableBase, public ICollectable {
 public:
  // A coin was taken: its transform and value, for the flying icon.
  static inline engine::Event<engine::Transform*, int> OnMoneyCollectForUiMove;
  // Money reached the counter.
  static inline engine::Event<int> OnCurrencyChange;

  int coinValue = 5;

  static void DeclareFields(engine::FieldList<Currency>& f) { f.Add("coinValue", &Currency::coinValue, 5).AtLeast(0); }

  static void FireOnMoneyCollectForUIMove(engine::Transform* transform1, int value) {
    OnMoneyCollectForUiMove.Raise(transform1, value);
  }
  static void FireOnCurrencyChange(int value) { OnCurrencyChange.Raise(value); }

  void OnPlayerTriggered(Players::PlayerBase* playerBase) override;
  void OnPlayerTriggeredExit(Players::PlayerBase*) override {}
  bool PreOnTriggerCondition() override { return true; }
  void Collect() override;

 private:
  engine::Ref<Players::PlayerBase> _collector;
  bool _collected = false;
};

}  // namespace Collectables
