#pragma once
// An obstacle: it takes speedReduceValue off the speed multiplier of a racer inside it, and
// gives it back when the racer leaves. Walls do only that; oil also spins the racer.
#include "core/fields.h"
#include "game/track/player_interactable_base.h"

class ObstacleBase : public PlayerInteractableBase {
 public:
  float speedReduceValue = 0;

  template <class Self>
  static void DeclareFields(engine::FieldList<Self>& f) {
    f.Add("speedReduceValue", &ObstacleBase::speedReduceValue);
  }

  void OnPlayerTriggered(Players::PlayerBase* playerBase) override { OnPlayerEnter(playerBase); }
  void OnPlayerTriggeredExit(Players::PlayerBase* playerBase) override { OnPlayerExit(playerBase); }
  bool PreOnTriggerCondition() override { return true; }

  virtual void OnPlayerEnter(Players::PlayerBase* playerBase);
  virtual void OnPlayerExit(Players::PlayerBase* playerBase);

  // The obstacle's kind in the trace: "obstacle NAME KIND".
  virtual const char* Kind() const = 0;
};
