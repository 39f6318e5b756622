#pragma once
// The rival's state machine. It starts searching for a target whenever the game enters GAME;
// the rival's movement switches it to idle when the rival stops and to a new search when it must
// pick a new destination.
//
// Every transition makes a fresh state object, as the states expect; the objects are built in
// place in small per-kind rings, so transitions in play allocate nothing. A ring of three per
// kind is enough: at most two states of one kind are alive at once (the one whose hook is
// running and the one it makes).
#include <array>
#include <optional>

#include "game/flow/game_state_event.h"
#include "game/rivals/enemy_states.h"

namespace Players::StateMachines {

class EnemyStateMachine : public StateMachine {
 public:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

  void SetDefaultState() override {}
  void SetStartState() override { SetState(NewSearchForTarget()); }

  IdleState* NewIdleState() { return _idle.Make(EnemyAI); }
  SearchForTarget* NewSearchForTarget() { return _search.Make(EnemyAI); }
  GoToTransform* NewGoToTransform(engine::Entity* target) { return _goTo.Make(EnemyAI, target); }

 protected:
  EnemyFolder::EnemyAI* EnemyAI = nullptr;

 private:
  template <class S>
  struct Ring {
    std::array<std::optional<S>, 3> slots;
    size_t next = 0;
    template <class... A>
    S* Make(A... args) {
      std::optional<S>& slot = slots[next];
      next = (next + 1) % slots.size();
      slot.emplace(args...);
      return &*slot;
    }
  };

  void StateChanged(GameStates state);
  engine::Delegate<void(GameStates)> Callback() {
    return engine::Delegate<void(GameStates)>::Bind<&EnemyStateMachine::StateChanged>(this);
  }

  Ring<IdleState> _idle;
  Ring<SearchForTarget> _search;
  Ring<GoToTransform> _goTo;
};

}  // namespace Players::StateMachines
