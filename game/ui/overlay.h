#pragma once
// The always-on overlay: the money counter and the settings button with its panel (sound and
// vibration switches) slide in during MENU and GAME and out in LEVELCOMPLETE and GAMEOVER;
// collected money flies to the counter as an icon.
//
// The counter shows the saved balance, counting up as the icons arrive: a coin writes its value
// to the store when it is taken, and the counter adds it when its icon lands. So whenever the
// counter (re)reads the store it leaves out the money still flying, and an icon that goes away
// before it lands hands its value over as it goes.
#include <cstdint>

#include "core/assets.h"
#include "game/core/game_stated_component.h"
#include "tween/ease.h"
#include "ui/button.h"
#include "ui/canvas_group.h"
#include "ui/rect_transform.h"
#include "ui/text.h"
#include "ui/toggle.h"

namespace UI {

class CurrencyCanvasManager : public Utilities::GameStatedComponent {
 public:
  engine::Ref<engine::Entity> parent;
  engine::Ref<engine::ui::RectTransform> currencyPanel;
  engine::Ref<engine::ui::Text> currencyText;
  static void DeclareFields(engine::FieldList<CurrencyCanvasManager>& f) {
    f.Add("parent", &CurrencyCanvasManager::parent);
    f.Add("currencyPanel", &CurrencyCanvasManager::currencyPanel);
    f.Add("currencyText", &CurrencyCanvasManager::currencyText);
  }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const;

  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStateChange(GameStates state) override;
  glm::vec2 GetPositionOfCurrency() const;
  void SetCurrencyText(int value);
  void Enable();
  void Disable();
  bool IsOpen() const { return _isCurrencyOpen; }
  // The number on the counter: the saved balance less the money still flying to it.
  int ShownBalance() const { return _shownBalance; }

 private:
  void ShowStoredBalance();
  void OnMoneyTaken(engine::Transform* coin, int value);
  void OnMoneyArrived(int value);

  bool _isCurrencyOpen = true;
  int _shownBalance = 0;
  int64_t _moneyInFlight = 0;
};

class SettingCanvasManager : public Utilities::GameStatedComponent {
 public:
  engine::Ref<engine::Entity> parent;
  engine::Ref<engine::ui::CanvasGroup> settingPanel;
  engine::Ref<engine::ui::Button> settingsButton;
  engine::Ref<engine::ui::Button> closePanelButton;
  engine::Ref<engine::ui::Toggle> soundToggle;      // on means sound is off
  engine::Ref<engine::ui::Toggle> vibrationToggle;  // on means vibration is off
  engine::EaseType defaultEase = engine::EaseType::OutBack;
  static void DeclareFields(engine::FieldList<SettingCanvasManager>& f) {
    f.Add("parent", &SettingCanvasManager::parent);
    f.Add("settingPanel", &SettingCanvasManager::settingPanel);
    f.Add("settingsButton", &SettingCanvasManager::settingsButton);
    f.Add("closePanelButton", &SettingCanvasManager::closePanelButton);
    f.Add("soundToggle", &SettingCanvasManager::soundToggle);
    f.Add("vibrationToggle", &SettingCanvasManager::vibrationToggle);
    f.Add("defaultEase", &SettingCanvasManager::defaultEase, engine::EaseType::OutBack);
  }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const;

  void OnStart() override;
  void OnStateChange(GameStates state) override;
  void Enable();
  void Disable();
  void TogglePanel();
  void OpenPanel();
  void ClosePanel();
  void OnSoundChanged(bool on);
  void OnVibrationChanged(bool on);
  bool IsPanelOpened() const { return _isPanelOpened; }

 private:
  bool _isPanelOpened = false;
  bool _isSettingOpen = true;
};

class MoneyUI : public engine::Component {
 public:
  engine::Ref<engine::ui::RectTransform> rectTransform;
  float scaleUpDuration = 1;
  float doMoveDuration = 1;
  static void DeclareFields(engine::FieldList<MoneyUI>& f) {
    f.Add("rectTransform", &MoneyUI::rectTransform);
    f.Add("scaleUpDuration", &MoneyUI::scaleUpDuration, 1.0f);
    f.Add("doMoveDuration", &MoneyUI::doMoveDuration, 1.0f);
  }

  void OnCreate() override;
  void OnStart() override { rectTransform = engine::ui::RectTransform::Of(entity()); }
  // An icon that goes before it lands hands its money to the counter as it goes.
  void OnDisable() override { Arrive(); }
  void GoToCurrency(glm::vec2 spawnPoint, glm::vec2 currencyPoint, int value);
  bool IsFlying() const { return _flying; }

 private:
  void Arrive();
  bool _flying = false;
  int _value = 0;
};

class CurrencySpawner : public engine::Component {
 public:
  engine::AssetRef<engine::EntityTemplate> moneyUI;
  static void DeclareFields(engine::FieldList<CurrencySpawner>& f) { f.Add("moneyUI", &CurrencySpawner::moneyUI); }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnMoneyCollectForUiMove(engine::Transform* coinTransform, int value);

  // Icons made when the spawner comes on, so a row of coins taken in a race makes none.
  static constexpr size_t kStockedIcons = 8;

 private:
  MoneyUI* FreeIcon() const;
  void Stock();
};

}  // namespace UI
