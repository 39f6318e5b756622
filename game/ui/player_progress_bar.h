#pragma once
// The level progress bar: during GAME it fills with how far the user's racer has come along the
// track (its world z out of maxValue; the track starts at z = 0 and runs along +z). Outside
// GAME it keeps the last fill it showed. When the race ends the level-complete or game-over
// screen opens over the level, so the bar's canvas (on its own entity) hides until play again.
#include "game/flow/game_state_event.h"
#include "game/ui/progress_bar_manager.h"

namespace UI {

class PlayerProgressBar : public ProgressBarManager {
 public:
  static void DeclareFields(engine::FieldList<PlayerProgressBar>& f) { ProgressBarManager::DeclareFields(f); }

  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;
  void OnGameStateChange(GameStates states);
};

}  // namespace UI
