/*
 * Moves the inherited bar from game events and frame updates: the state event sets IsActive and
 * shows or hides the canvas, and OnUpdate, while IsActive holds, copies the racer's z into
 * CurrentValue and calls ShowProgress.
 */
#include "game/ui/player_progress_bar.h"

#include "game/flow/game_manager.h"
#include "ui/canvas.h"

namespace UI {
namespace {
using StateCallback = engine::Delegate<void(GameStates)>;
}

void PlayerProgressBar::OnEnable() {
  Managers::GameStateEvent::OnGameStateChange.Subscribe(StateCallback::Bind<&PlayerProgressBar::OnGameStateChange>(this));
}

void PlayerProgressBar::OnDisable() {
  // Must name the same method and object as the Subscribe in OnEnable, or the delegate stays
  // registered.
  Managers::GameStateEvent::OnGameStateChange.Unsubscribe(StateCallback::Bind<&PlayerProgressBar::OnGameStateChange>(this));
}

void PlayerProgressBar::OnGameStateChange(GameStates states) {
  IsActive = states == GameStates::GAME;
  const bool ended = states == GameStates::LEVELCOMPLETE || states == GameStates::GAMEOVER;
  if (auto* canvas = entity().FindComponent<engine::ui::Canvas>()) canvas->SetEnabled(!ended);
}

void PlayerProgressBar::OnUpdate() {
  if (!IsActive) return;
  Managers::GameManager* gm = Managers::GameManager::Instance();
  const engine::Component* user = gm ? gm->userPlayer.Get() : nullptr;
  // With no manager or no user racer the bar simply keeps its last fill.
  if (!user) return;
  CurrentValue = user->transform().Position().z;
  ShowProgress();
}

}  // namespace UI
