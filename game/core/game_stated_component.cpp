#include "game/core/game_stated_component.h"

#include "game/flow/game_manager.h"

namespace Utilities {

bool StatedComponent::IsInWorkingState() const {
  // Before the main scene's game manager exists there is no state to be in.
  const Managers::GameManager* manager = Managers::GameManager::Instance();
  return manager != nullptr && manager->GameState() == WorkingState();
}

}  // namespace Utilities
