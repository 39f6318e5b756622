/*
 * Turns each request for a state into a fixed sequence: report level progress to analytics where
 * the state has any, write the state and raise its event, then open the matching screen. SetState
 * picks the sequence by value, and the Set methods can also be called directly. The screens are
 * reached through the UI manager looked up on creation, so that lookup has to come before any
 * state switch, including the MENU switch a level context makes in its own OnCreate.
 */
#include "game/flow/game_manager.h"

#include "analytics/analytics.h"
#include "game/flow/analytics_event_manager.h"
#include "game/flow/game_trace.h"
#include "game/flow/save_manager.h"
#include "game/flow/scene_loader.h"
#include "game/ui/ui_manager.h"

namespace Managers {

void GameManager::OnCreate() {
  Register();
  _uiManager = world().FindLoadedComponent<UI::UIManager>();
  entity().SurviveSceneLoads();
}

void GameManager::OnStart() {
  SetLogger();
  engine::Analytics::Global().Initialize();
  SceneLoader::Instance()->LoadSceneFirstTime();
}

void GameManager::SetLogger() { engine::Log::SetEnabled(false); }

void GameManager::SetGameState(GameStates state) {
  // Written before the event, so a listener that calls GameState() already sees the new value.
  // Setting the same state again still raises the event.
  _gameState = state;
  if (GameTrace::On()) GameTrace::Emit("state " + std::string(engine::EnumToString(state)));
  OnGameStateChange.Raise(state);
}

void GameManager::SetState(GameStates state) {
  engine::Log::Info("SetState: " + std::string(engine::EnumToString(state)));
  switch (state) {
    case GameStates::MENU: SetMenu(); break;
    case GameStates::GAME: SetGame(); break;
    case GameStates::LEVELCOMPLETE: SetLevelComplete(); break;
    case GameStates::GAMEOVER: SetGameOver(); break;
    default: SetGameState(state); break;
  }
}

void GameManager::SetMenu() {
  SetGameState(GameStates::MENU);
  _uiManager->OpenMenu();
}

void GameManager::SetGame() {
  AnalyticsEventManager::Instance()->LevelChanged(engine::ProgressionStatus::Start);
  SetGameState(GameStates::GAME);
  _uiManager->OpenGame();
}

void GameManager::SetLevelComplete() {
  // Analytics reads the saved level, so this has to run before SetNextLevel: winning level 3
  // reports "Level3" and then saves 4, which LoadNextLevel picks up.
  AnalyticsEventManager::Instance()->LevelChanged(engine::ProgressionStatus::Complete);
  SetGameState(GameStates::LEVELCOMPLETE);
  _uiManager->OpenLevelComplete();
  SaveManager::Instance()->SetNextLevel();
}

void GameManager::SetGameOver() {
  AnalyticsEventManager::Instance()->LevelChanged(engine::ProgressionStatus::Fail);
  SetGameState(GameStates::GAMEOVER);
  _uiManager->OpenGameOver();
}

void GameManager::LoadNextLevel() { SceneLoader::Instance()->LoadSceneAsync(); }

void AnalyticsEventManager::LevelChanged(engine::ProgressionStatus progessionType) {
  const std::string name = "Level" + std::to_string(SaveManager::Instance()->GetCurrentLevel());
  if (GameTrace::On()) GameTrace::Emit(std::string("analytics ") + engine::ProgressionStatusName(progessionType) + " " + name);
  engine::Analytics::Global().SendProgressionEvent(progessionType, name);
}

}  // namespace Managers
