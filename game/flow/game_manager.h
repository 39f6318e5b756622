#pragma once
// Owns the game state, switches it on request, announces every write through
// OnGameStateChange, opens each state's screen, reports level progression to analytics,
// advances the saved level when a level is won and asks the scene loader for the next level.
#include "game/core/singleton_component.h"
#include "game/flow/game_state_event.h"

namespace UI {
class UIManager;
}
class LevelInfo;

namespace Managers {

class GameManager : public Utilities::SingletonComponent<GameManager> {
 public:
  static inline engine::Event<GameStates>& OnGameStateChange = GameStateEvent::OnGameStateChange;

  engine::Ref<engine::Component> userPlayer;  // the user's racer, once the racers exist
  engine::Ref<LevelInfo> levelInfo;

  void OnCreate() override;
  void OnStart() override;

  GameStates GameState() const { return _gameState; }
  void SetGameState(GameStates state);

  void SetState(GameStates state);
  void SetMenu();
  void SetGame();
  void SetLevelComplete();
  void SetGameOver();
  void LoadNextLevel();
  void SetLogger();

 private:
  GameStates _gameState = GameStates::MENU;
  engine::Ref<UI::UIManager> _uiManager;
};

}  // namespace Managers
