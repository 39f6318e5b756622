#pragma once
// The game state and its change event, apart from GameManager so that state-aware components
// need not see the whole manager.
#include "core/event.h"
#include "game/flow/game_states.h"

namespace Managers {

struct GameStateEvent {
  // Raised on every write of the game state, with the new state.
  static inline engine::Event<GameStates> OnGameStateChange;
};

}  // namespace Managers
