#pragma once
// An obstacle: it takes speedReduceValue off the speed multiplier of a racer inside it, and
// gives it back when the racer leaves, so each racer comes out at the pace it went in with. If
// the racer's multiplier was reset to 1 meanwhile (a vehicle switch, a respawn), the reset took
// the slow-down away already and leaving gives nothing back. Walls do only that; oil also spins
// the racer.
#include <cstdint>
#include <vector>

#include "core/fields.h"
#include "game/track/player_interactable_base.h"

class ObstacleBase : public PlayerInteractableBase {
 public:
  float speedReduceValue = 0;

  template <class Self>
  static void DeclareFields(engine::FieldList<Self>& f) {
    f.Add("speedReduceValue", &ObstacleBase::speedReduceValue);
  }

  void OnCreate() override {
    PlayerInteractableBase::OnCreate();
    _slowed.reserve(8);
  }
  void OnPlayerTriggered(Players::PlayerBase* playerBase) override { OnPlayerEnter(playerBase); }
  void OnPlayerTriggeredExit(Players::PlayerBase* playerBase) override { OnPlayerExit(playerBase); }
  bool PreOnTriggerCondition() override { return true; }

  virtual void OnPlayerEnter(Players::PlayerBase* playerBase);
  virtual void OnPlayerExit(Players::PlayerBase* playerBase);

  // The obstacle's kind in the trace: "obstacle NAME KIND".
  virtual const char* Kind() const = 0;

 private:
  struct Slowed {
    engine::Ref<Players::PlayerBase> racer;
    uint32_t resets = 0;  // the racer's multiplier resets when it was slowed
  };
  std::vector<Slowed> _slowed;
};
