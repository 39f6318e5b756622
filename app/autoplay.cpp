/*
 * Runs the built-in player from one frame hook. Decide reads the game state and the UI state, then
 * either taps the shown screen's button through PressOnce or lets Drive steer. Taps and steering
 * share one pointer, so the thumb is lifted whenever the state is not GAME, and no decision is
 * made until the pointer is idle.
 */
#include "autoplay.h"

#include "game/flow/game_manager.h"
#include "game/flow/level_info.h"
#include "game/racers/player_base.h"
#include "game/ui/state_screens.h"
#include "game/ui/ui_manager.h"
#include "screen_button.h"
#include "ui/joystick.h"

namespace app {

Autoplay::Autoplay(engine::World& world, engine::ui::UiSystem& ui) : world_(world), ui_(ui) {
  ui_.Attach(pointer_);
  driver_.AddConcern(stacks_);
  // Decides after the frame's updates and tweens, for the next frame's input.
  hook_ = world_.AddHook(engine::FramePhase::ScriptedInput, [this] { Decide(); });
}

Autoplay::~Autoplay() {
  // The hook's lambda holds this, so it must go before the object does, or the world would call
  // Decide on a dead Autoplay.
  world_.RemoveHook(hook_);
  ui_.Detach(pointer_);
}

void Autoplay::Decide() {
  auto* gm = Managers::GameManager::Instance();
  auto* uim = UI::UIManager::Instance();
  if (!gm || !uim) return;
  const GameStates state = gm->GameState();
  if (state != lastState_) {
    lastState_ = state;
    pressedThisVisit_ = false;
  }
  if (state != GameStates::GAME) hand_.Lift();
  if (!pointer_.Idle()) return;
  using UIState = UI::UIManager::UIState;
  switch (state) {
    case GameStates::MENU:
      // The game state alone is not enough: the UI must also be showing the matching screen.
      if (uim->CurrentUIState() == UIState::Menu && uim->MENU) PressOnce(uim->MENU.Get(), uim->MENU->playButton.Get());
      break;
    case GameStates::GAME: Drive(); break;
    case GameStates::LEVELCOMPLETE:
      if (uim->CurrentUIState() == UIState::LevelComplete && uim->LEVELCOMPLETE) {
        PressOnce(uim->LEVELCOMPLETE.Get(), uim->LEVELCOMPLETE->nextButton.Get());
      }
      break;
    case GameStates::GAMEOVER:
      if (uim->CurrentUIState() == UIState::GameOver && uim->GAMEOVER) {
        PressOnce(uim->GAMEOVER.Get(), uim->GAMEOVER->tryAgainButton.Get());
      }
      break;
  }
}

void Autoplay::PressOnce(const UI::CanvasManagers::CanvasManager* screen, const engine::ui::Button* button) {
  glm::vec2 at;
  // The flag is set only after a tap is given, so a button that cannot be pressed yet is tried
  // again next time.
  if (pressedThisVisit_ || !screen || !PressableAt(ui_, *screen, button, at)) return;
  pointer_.Tap(at);
  pressedThisVisit_ = true;
}

void Autoplay::Drive() {
  auto* gm = Managers::GameManager::Instance();
  auto* uim = UI::UIManager::Instance();
  LevelInfo* level = gm->levelInfo.Get();
  auto* user = dynamic_cast<Players::PlayerBase*>(gm->userPlayer.Get());
  const UI::AlwaysOnCanvasManager* overlay = uim->ALWAYSONCANVAS.Get();
  const engine::ui::Joystick* stick =
      overlay && overlay->joyStickCanvas ? overlay->joyStickCanvas->joyStick.Get() : nullptr;
  if (!level || !user || !stick || !stick->entity().ActiveInHierarchy()) {
    hand_.Lift();
    return;
  }
  // The driver sees every frame (it keeps its lane), stack errands weighed with the race.
  stacks_.Look(*level, *user);
  const glm::vec2 way = driver_.Choose(*level, *user);
  // The joystick steers in the racer's own axes: right is its x, up its z.
  const glm::vec3 local = glm::inverse(user->transform().Rotation()) * glm::vec3(way.x, 0.0f, way.y);
  // With the racer turned to face world +x, a way of (1, 0) becomes local (0, 0, 1), so the stick
  // is pushed straight up.
  hand_.Steer(*stick, {local.x, local.z});
}

}  // namespace app
