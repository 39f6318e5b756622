#pragma once
// Owns the four state screens and the always-on overlay, and switches screens when the game
// manager asks. Opening the screen that is already open does nothing.
#include "game/core/game_stated_component.h"
#include "game/core/singleton_component.h"
#include "game/ui/state_screens.h"
#include "ui/joystick.h"

namespace UI {

class CurrencyCanvasManager;
class SettingCanvasManager;

// Shows the on-screen joystick only while the game is in its working state (GAME).
class JoyStickCanvas : public Utilities::StatedComponent {
 public:
  GameStates workingState = GameStates::GAME;
  engine::Ref<engine::ui::Joystick> joyStick;
  static void DeclareFields(engine::FieldList<JoyStickCanvas>& f) {
    f.Add("WorkingState", &JoyStickCanvas::workingState, GameStates::GAME);
    f.Add("joyStick", &JoyStickCanvas::joyStick);
  }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const {
    if (!joyStick) issues.push_back({"joyStick", "must be set"});
  }

  GameStates WorkingState() const override { return workingState; }
  void OnStart() override { joyStick->entity().SetActive(false); }
  void OnStateEnabled() override { joyStick->entity().SetActive(true); }
  void OnDifferentStateEnabled(GameStates) override { joyStick->entity().SetActive(false); }
};

// The holder of the overlay; the loading screen hides it until the first level has loaded.
class AlwaysOnCanvasManager : public engine::Component {
 public:
  engine::Ref<CurrencyCanvasManager> currencyCanvasManager;
  engine::Ref<SettingCanvasManager> settingCanvasManager;
  engine::Ref<JoyStickCanvas> joyStickCanvas;
  static void DeclareFields(engine::FieldList<AlwaysOnCanvasManager>& f);
};

class UIManager : public Utilities::SingletonComponent<UIManager> {
 public:
  enum class UIState : int32_t { None = 0, Menu = 1, Game = 2, LevelComplete = 3, GameOver = 4 };

  engine::Ref<CanvasManagers::MenuCanvasManager> MENU;
  engine::Ref<CanvasManagers::GamePlayCanvasManager> GAME;
  engine::Ref<CanvasManagers::LevelCompleteCanvasManager> LEVELCOMPLETE;
  engine::Ref<CanvasManagers::GameOverCanvasManager> GAMEOVER;
  engine::Ref<AlwaysOnCanvasManager> ALWAYSONCANVAS;

  static void DeclareFields(engine::FieldList<UIManager>& f) {
    f.Add("MENU", &UIManager::MENU);
    f.Add("GAME", &UIManager::GAME);
    f.Add("LEVELCOMPLETE", &UIManager::LEVELCOMPLETE);
    f.Add("GAMEOVER", &UIManager::GAMEOVER);
    f.Add("ALWAYSONCANVAS", &UIManager::ALWAYSONCANVAS);
  }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const;

  void OnCreate() override;

  bool IsVideoUI() const { return isVideoUI; }
  UIState CurrentUIState() const { return _currentUIState; }
  void OpenMenu();
  void OpenGame();
  void OpenLevelComplete();
  void OpenGameOver();
  void CloseAll();

 private:
  bool isVideoUI = false;
  UIState _currentUIState = UIState::None;
};

}  // namespace UI
