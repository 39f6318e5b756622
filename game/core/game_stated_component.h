#pragma once
// Components told about every change of the game state while they are enabled.
// Enabling does not replay the current state: the component learns it at the next change.
#include "core/component.h"
#include "game/flow/game_state_event.h"

namespace Utilities {

class GameStatedComponent : public engine::Component {
 public:
  virtual void OnStateChange(GameStates state) = 0;
  void OnEnable() override { Managers::GameStateEvent::OnGameStateChange.Subscribe(Callback()); }
  void OnDisable() override { Managers::GameStateEvent::OnGameStateChange.Unsubscribe(Callback()); }

 private:
  engine::Delegate<void(GameStates)> Callback() {
    return engine::Delegate<void(GameStates)>::Bind<&GameStatedComponent::OnStateChange>(this);
  }
};

// Splits the state changes into its working state and every other one.
class StatedComponent : public GameStatedComponent {
 public:
  void OnStateChange(GameStates state) override {
    if (state == WorkingState()) {
      OnStateEnabled();
    } else {
      OnDifferentStateEnabled(state);
    }
  }
  virtual GameStates WorkingState() const = 0;
  virtual void OnStateEnabled() = 0;
  virtual void OnDifferentStateEnabled(GameStates) {}
  bool IsInWorkingState() const;
};

}  // namespace Utilities
