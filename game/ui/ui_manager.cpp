/*
 * Switches between the state screens, with _currentUIState as the guard against repeated requests.
 * Each Open method records its state, opens its own screen and calls CloseUI on the other three,
 * whether or not they were open. A screen's CloseUI therefore has to cope with a screen that is
 * already closed. The screens are dereferenced without checks, so the references that
 * ValidateFields asks for must be set before OnCreate runs.
 */
#include "game/ui/ui_manager.h"

#include "game/ui/overlay.h"

namespace UI {

// Defined here because the header only forward-declares two of the types these references name.
void AlwaysOnCanvasManager::DeclareFields(engine::FieldList<AlwaysOnCanvasManager>& f) {
  f.Add("currencyCanvasManager", &AlwaysOnCanvasManager::currencyCanvasManager);
  f.Add("settingCanvasManager", &AlwaysOnCanvasManager::settingCanvasManager);
  f.Add("joyStickCanvas", &AlwaysOnCanvasManager::joyStickCanvas);
}

void UIManager::ValidateFields(std::vector<engine::FieldIssue>& issues) const {
  if (!MENU) issues.push_back({"MENU", "must name the menu screen"});
  if (!GAME) issues.push_back({"GAME", "must name the in-game screen"});
  if (!LEVELCOMPLETE) issues.push_back({"LEVELCOMPLETE", "must name the level-complete screen"});
  if (!GAMEOVER) issues.push_back({"GAMEOVER", "must name the game-over screen"});
  if (!ALWAYSONCANVAS) issues.push_back({"ALWAYSONCANVAS", "must name the overlay"});
}

void UIManager::OnCreate() {
  Register();
  isVideoUI = false;
  CloseAll();
}

void UIManager::CloseAll() {
  // Without the reset, an Open call for the last recorded screen would return early and leave it
  // closed.
  _currentUIState = UIState::None;
  MENU->CloseOnCreate();
  GAME->CloseOnCreate();
  LEVELCOMPLETE->CloseOnCreate();
  GAMEOVER->CloseOnCreate();
}

void UIManager::OpenMenu() {
  if (_currentUIState == UIState::Menu) return;
  _currentUIState = UIState::Menu;
  MENU->OpenUI();
  GAME->CloseUI();
  LEVELCOMPLETE->CloseUI();
  GAMEOVER->CloseUI();
}

void UIManager::OpenGame() {
  if (_currentUIState == UIState::Game) return;
  _currentUIState = UIState::Game;
  MENU->CloseUI();
  GAME->OpenUI();
  LEVELCOMPLETE->CloseUI();
  GAMEOVER->CloseUI();
}

void UIManager::OpenLevelComplete() {
  if (_currentUIState == UIState::LevelComplete) return;
  _currentUIState = UIState::LevelComplete;
  MENU->CloseUI();
  GAME->CloseUI();
  LEVELCOMPLETE->OpenUI();
  GAMEOVER->CloseUI();
}

void UIManager::OpenGameOver() {
  if (_currentUIState == UIState::GameOver) return;
  _currentUIState = UIState::GameOver;
  MENU->CloseUI();
  LEVELCOMPLETE->CloseUI();
  GAME->CloseUI();
  GAMEOVER->OpenUI();
}

}  // namespace UI
