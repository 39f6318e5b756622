/*
 * Gives one flag image a picture when it starts, reaching the container through the game manager
 * and its level; a gap in that chain is logged and leaves the image as it was.
 */
#include "game/ui/flag_ui_controller.h"

#include "core/log.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_info.h"
#include "game/ui/flag_container.h"

namespace UI {

void FlagUIController::OnStart() {
  Managers::GameManager* gm = Managers::GameManager::Instance();
  LevelInfo* level = gm ? gm->levelInfo.Get() : nullptr;
  FlagContainer* flags = level ? level->flagContainer.Get() : nullptr;
  if (!flags) {
    engine::Log::Error(entity().Name() + ": the level has no FlagContainer on its LevelInfo entity; the flag keeps its picture");
    return;
  }
  if (flagImage) {
    if (engine::AssetRef<engine::Sprite> flag = flags->GetRandomFlag()) flagImage->sprite = flag;
  }
}

}  // namespace UI
