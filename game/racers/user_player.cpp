/*
 * Stores the user's racer in the level info on start, or does nothing without a game manager or
 * level.
 */
#include "game/racers/user_player.h"

#include "game/flow/game_manager.h"
#include "game/flow/level_info.h"

namespace Players {

void UserPlayer::OnStart() {
  Managers::GameManager* gm = Managers::GameManager::Instance();
  if (LevelInfo* level = gm ? gm->levelInfo.Get() : nullptr) level->userPlayer = this;
}

}  // namespace Players
