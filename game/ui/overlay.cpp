/*
 * Keeps the money counter in step with the stored balance and runs the settings panel. A collected
 * coin raises an event heard by the counter, which adds the value to its in-flight sum, and by the
 * spawner, which launches an icon. When the icon lands or is disabled it fires the currency-change
 * event, and the counter moves the value from in flight to shown. Counter and settings button
 * share FollowStateGroup, which starts their slides, and each slide first kills the tweens on its
 * own target. Switch changes reach the player settings only while the panel counts as open.
 */
#include "game/ui/overlay.h"

#include <algorithm>
#include <limits>

#include "game/collectables/currency.h"
#include "game/core/field_rules.h"
#include "game/flow/player_setting_store.h"
#include "game/flow/save_manager.h"
#include "game/flow/vibration_manager.h"
#include "game/ui/state_screens.h"
#include "game/ui/ui_manager.h"
#include "render/camera.h"

namespace UI {
namespace {
engine::Tweens& TweensOf(engine::Component& c) { return engine::Tweens::Of(c.world()); }

// The counter and the settings button follow the group of the state: in during MENU and GAME,
// away otherwise; only a change of group moves them.
template <class Half>
void FollowStateGroup(Half& half, bool& isOpen, GameStates state) {
  // Leaves before the flag is touched, so in video mode neither half slides in or out.
  if (UIManager::Instance()->IsVideoUI()) return;
  const bool open = state == GameStates::MENU || state == GameStates::GAME;
  // Both flags start out true, so a first MENU moves nothing. MENU to GAME keeps true and does
  // nothing, GAME to LEVELCOMPLETE turns it false and calls Disable, and a later GAMEOVER changes
  // nothing again.
  const bool was = isOpen;
  isOpen = open;
  if (open == was) return;
  if (open) {
    half.Enable();
  } else {
    half.Disable();
  }
}
}  // namespace

// ---- money counter ----

void CurrencyCanvasManager::ValidateFields(std::vector<engine::FieldIssue>& issues) const {
  Utilities::RequireSet(parent, "parent", issues);
  Utilities::RequireSet(currencyPanel, "currencyPanel", issues);
  Utilities::RequireSet(currencyText, "currencyText", issues);
}

void CurrencyCanvasManager::OnStart() {
  ShowStoredBalance();
  if (UIManager::Instance()->IsVideoUI()) parent->SetActive(false);
}

void CurrencyCanvasManager::OnEnable() {
  GameStatedComponent::OnEnable();
  Collectables::Currency::OnMoneyCollectForUiMove.Subscribe(
      engine::Delegate<void(engine::Transform*, int)>::Bind<&CurrencyCanvasManager::OnMoneyTaken>(this));
  Collectables::Currency::OnCurrencyChange.Subscribe(engine::Delegate<void(int)>::Bind<&CurrencyCanvasManager::OnMoneyArrived>(this));
}

void CurrencyCanvasManager::OnDisable() {
  GameStatedComponent::OnDisable();
  _moneyInFlight = 0;  // icons landing while it does not listen are in the store it reads when back
  Collectables::Currency::OnMoneyCollectForUiMove.Unsubscribe(
      engine::Delegate<void(engine::Transform*, int)>::Bind<&CurrencyCanvasManager::OnMoneyTaken>(this));
  Collectables::Currency::OnCurrencyChange.Unsubscribe(
      engine::Delegate<void(int)>::Bind<&CurrencyCanvasManager::OnMoneyArrived>(this));
}

void CurrencyCanvasManager::ShowStoredBalance() {
  // Leaves out what is still flying, because each landing adds its value later. With 120 stored
  // and 20 in flight the counter shows 100, and the icon brings it to 120. The subtraction is done
  // in 64 bits so it cannot overflow before the clamp.
  const int64_t shown = static_cast<int64_t>(Managers::SaveManager::Instance()->GetCurrency()) - _moneyInFlight;
  _shownBalance = static_cast<int>(std::clamp<int64_t>(shown, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  SetCurrencyText(_shownBalance);
}

void CurrencyCanvasManager::OnMoneyTaken(engine::Transform*, int value) { _moneyInFlight += value; }

void CurrencyCanvasManager::OnMoneyArrived(int value) {
  // A landing takes its value out of flight, never below zero. OnDisable may have reset the sum
  // while icons were still travelling, and their late arrivals must not drive it negative.
  if (value > 0) _moneyInFlight = std::max<int64_t>(0, _moneyInFlight - value);  // spent money never flew
  // A negative value lowers the shown number. With 100 shown and 30 in flight, an arrival of 10
  // gives 110 shown and 20 in flight.
  _shownBalance = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(_shownBalance) + value, std::numeric_limits<int>::max()));
  SetCurrencyText(_shownBalance);
}

void CurrencyCanvasManager::OnStateChange(GameStates state) { FollowStateGroup(*this, _isCurrencyOpen, state); }

glm::vec2 CurrencyCanvasManager::GetPositionOfCurrency() const {
  const glm::vec3 p = currencyPanel->transform().Position();
  return {p.x, p.y};
}

void CurrencyCanvasManager::SetCurrencyText(int value) { currencyText->SetText(std::to_string(value)); }

// A slide cancels the one under way, so that the end of a slide out that a quick return to
// MENU overtook does not hide the counter for the whole level.
void CurrencyCanvasManager::Enable() {
  TweensOf(*this).KillAll(&currencyPanel->entity());
  // The root is switched on before the balance is read and the slide starts, since an earlier
  // slide out may have left it inactive.
  parent->SetActive(true);
  ShowStoredBalance();
  CanvasManagers::TweenAnchoredX(TweensOf(*this), *currencyPanel, -30.0f, 0.5f).SetEase(engine::EaseType::OutBack);
}

void CurrencyCanvasManager::Disable() {
  TweensOf(*this).KillAll(&currencyPanel->entity());
  // The callback holds its own reference to the root and not this component, and checks it,
  // because the entity may be gone when the slide ends.
  engine::Ref<engine::Entity> root = parent;
  CanvasManagers::TweenAnchoredX(TweensOf(*this), *currencyPanel, 300.0f, 0.5f).OnComplete([root] {
    if (root) root->SetActive(false);
  });
}

// ---- settings ----

void SettingCanvasManager::ValidateFields(std::vector<engine::FieldIssue>& issues) const {
  Utilities::RequireSet(parent, "parent", issues);
  Utilities::RequireSet(settingPanel, "settingPanel", issues);
  Utilities::RequireSet(settingsButton, "settingsButton", issues);
  Utilities::RequireSet(closePanelButton, "closePanelButton", issues);
  Utilities::RequireSet(soundToggle, "soundToggle", issues);
  Utilities::RequireSet(vibrationToggle, "vibrationToggle", issues);
}

// The stored settings say enabled while the switches mean muted, so every read and write between
// them is inverted.
void SettingCanvasManager::OnStart() {
  // Set before any listener exists, so nothing is written back.
  soundToggle->SetIsOnWithoutNotify(!Managers::PlayerSettingStore::IsSoundEnabled());
  vibrationToggle->SetIsOnWithoutNotify(!Managers::PlayerSettingStore::IsVibrationEnabled());
  settingsButton->OnClick().Subscribe(engine::Delegate<void()>::Bind<&SettingCanvasManager::TogglePanel>(this));
  closePanelButton->OnClick().Subscribe(engine::Delegate<void()>::Bind<&SettingCanvasManager::TogglePanel>(this));
  soundToggle->OnValueChanged().Subscribe(engine::Delegate<void(bool)>::Bind<&SettingCanvasManager::OnSoundChanged>(this));
  vibrationToggle->OnValueChanged().Subscribe(
      engine::Delegate<void(bool)>::Bind<&SettingCanvasManager::OnVibrationChanged>(this));
  if (UIManager::Instance()->IsVideoUI()) parent->SetActive(false);
}

void SettingCanvasManager::OnStateChange(GameStates state) { FollowStateGroup(*this, _isSettingOpen, state); }

// As for the counter: a slide of the settings button cancels the one under way.
void SettingCanvasManager::Enable() {
  TweensOf(*this).KillAll(settingsButton->transform());
  parent->SetActive(true);
  // The panel starts each visit closed. ClosePanel does not touch the flag, so it is reset here as
  // well; otherwise the next press of the button would try to close a panel that is already shut.
  ClosePanel();
  _isPanelOpened = false;
  TweensOf(*this).MoveX(settingsButton->transform(), 50.0f, 0.5f).SetEase(defaultEase);
}

void SettingCanvasManager::Disable() {
  TweensOf(*this).KillAll(settingsButton->transform());
  ClosePanel();
  _isPanelOpened = false;
  engine::Ref<engine::Entity> root = parent;
  TweensOf(*this).MoveX(settingsButton->transform(), -150.0f, 0.5f).OnComplete([root] {
    if (root) root->SetActive(false);
  });
}

// The flag flips only here and is reset by Enable and Disable. OpenPanel and ClosePanel only
// animate, so a direct caller has to keep the flag in step.
void SettingCanvasManager::TogglePanel() {
  if (_isPanelOpened) {
    ClosePanel();
  } else {
    OpenPanel();
  }
  _isPanelOpened = !_isPanelOpened;
}

// Opening cancels an unfinished close and closing an unfinished open: otherwise the earlier
// tween's end would leave the panel drawn and live while its flag says closed, or the reverse.
void SettingCanvasManager::OpenPanel() {
  engine::ui::CanvasGroup* group = settingPanel.Get();
  TweensOf(*this).KillAll(group->transform());
  CanvasGroupHelper::Toggle(*group, true);
  // The two calls together leave the panel drawn but deaf to input: Toggle sets alpha to 1 and
  // SetInactive takes the input back. The completion callback turns input on once the panel has
  // its full size.
  CanvasGroupHelper::SetInactive(*group);
  engine::Ref<engine::ui::CanvasGroup> ref(group);
  TweensOf(*this).Scale(group->transform(), 1.0f, 0.3f).SetEase(defaultEase).OnComplete([ref] {
    if (ref) CanvasGroupHelper::Toggle(*ref, true);
  });
}

void SettingCanvasManager::ClosePanel() {
  engine::ui::CanvasGroup* group = settingPanel.Get();
  TweensOf(*this).KillAll(group->transform());
  // Input goes at once, while alpha stays as it is, so the panel is seen shrinking for 0.2 seconds
  // before the callback hides it.
  CanvasGroupHelper::SetInactive(*group);
  engine::Ref<engine::ui::CanvasGroup> ref(group);
  TweensOf(*this).Scale(group->transform(), 0.0f, 0.2f).OnComplete([ref] {
    if (ref) CanvasGroupHelper::Toggle(*ref, false);
  });
}

void SettingCanvasManager::OnSoundChanged(bool on) {
  // Changes that come while the panel is closed are not stored.
  if (_isPanelOpened) Managers::PlayerSettingStore::SetSoundEnabled(!on);
}

void SettingCanvasManager::OnVibrationChanged(bool on) {
  if (_isPanelOpened) Managers::PlayerSettingStore::SetVibrationEnabled(!on);
}

// ---- money icons ----

void MoneyUI::OnCreate() {
  // Filled in already at creation unless a field value is set, so GoToCurrency has a transform to
  // work with before OnStart runs.
  if (!rectTransform) rectTransform = engine::ui::RectTransform::Of(entity());
}

void MoneyUI::GoToCurrency(glm::vec2 spawnPoint, glm::vec2 currencyPoint, int value) {
  Managers::VibrationManager::Instance()->VibrateLight();
  engine::Transform& t = rectTransform->transform();
  t.SetPosition({spawnPoint.x, spawnPoint.y, 0.0f});
  // A reused icon still has the full scale of its last flight, so it is put back to zero to grow
  // again.
  t.SetLocalScale(glm::vec3(0.0f));
  _flying = true;
  _value = value;
  engine::Tweens& tweens = TweensOf(*this);
  engine::Ref<MoneyUI> self(this);
  const float moveDuration = doMoveDuration;
  // Two steps run in sequence: grow in place, then move to the counter. Each callback checks self
  // before using anything else, because t belongs to the icon and would dangle if the icon had
  // been destroyed.
  tweens.Scale(t, glm::vec3(1.0f), scaleUpDuration).OnComplete([&tweens, &t, self, currencyPoint, moveDuration] {
    if (!self) return;
    tweens.Move(t, {currencyPoint.x, currencyPoint.y, 0.0f}, moveDuration).OnComplete([self] {
      if (!self) return;
      // The value is handed over before the icon is switched off. Deactivation calls OnDisable,
      // which calls Arrive again and finds _flying already cleared.
      self->Arrive();
      self->entity().SetActive(false);
    });
  });
}

void MoneyUI::Arrive() {
  // The flag makes each flight pay out once, whether the landing or OnDisable comes first.
  if (!_flying) return;
  _flying = false;
  Collectables::Currency::FireOnCurrencyChange(_value);
}

void CurrencySpawner::ValidateFields(std::vector<engine::FieldIssue>& issues) const {
  if (!moneyUI) {
    issues.push_back({"moneyUI", "must name the money-icon template"});
  } else if (!moneyUI->Root() || !moneyUI->Root()->FindComponent<MoneyUI>()) {
    issues.push_back({"moneyUI", "the template's root has no MoneyUI"});
  }
}

void CurrencySpawner::OnEnable() {
  Stock();
  Collectables::Currency::OnMoneyCollectForUiMove.Subscribe(
      engine::Delegate<void(engine::Transform*, int)>::Bind<&CurrencySpawner::OnMoneyCollectForUiMove>(this));
}

void CurrencySpawner::OnDisable() {
  Collectables::Currency::OnMoneyCollectForUiMove.Unsubscribe(
      engine::Delegate<void(engine::Transform*, int)>::Bind<&CurrencySpawner::OnMoneyCollectForUiMove>(this));
}

void CurrencySpawner::OnMoneyCollectForUiMove(engine::Transform* coinTransform, int value) {
  // The target is read once at launch, so an icon heads for where the counter was then, even if
  // the panel slides meanwhile.
  const glm::vec2 target = UIManager::Instance()->ALWAYSONCANVAS->currencyCanvasManager->GetPositionOfCurrency();
  engine::Camera* camera = engine::Camera::Main(world());
  if (!camera || !moneyUI || !moneyUI->Root()) {
    Collectables::Currency::FireOnCurrencyChange(value);  // no icon to fly: the money lands at once
    return;
  }
  const glm::vec3 screen = camera->WorldToScreen(coinTransform->Position());
  MoneyUI* icon = FreeIcon();
  // When all existing icons are busy a further one is cloned; it stays a child and can be reused
  // after landing.
  if (!icon) {
    engine::Entity* clone = world().Clone(*moneyUI->Root(), {.parent = &entity(), .keepLocalPlacement = true});
    icon = clone->FindComponent<MoneyUI>();
  }
  if (icon) {
    icon->entity().SetActive(true);
    icon->GoToCurrency({screen.x, screen.y}, target, value);
  }
}

MoneyUI* CurrencySpawner::FreeIcon() const {
  // An icon that landed switched itself off: it flies again for the next coin.
  for (engine::Entity* child : entity().Children()) {
    if (child->ActiveSelf()) continue;
    if (MoneyUI* icon = child->FindComponent<MoneyUI>(); icon && !icon->IsFlying()) return icon;
  }
  return nullptr;
}

void CurrencySpawner::Stock() {
  if (!moneyUI || !moneyUI->Root()) return;
  // Tops up to the stock size and counts the children already there, so switching the spawner off
  // and on adds no second set: with 3 children it makes 5.
  for (size_t i = entity().Children().size(); i < kStockedIcons; ++i) {
    engine::Entity* clone = world().Clone(*moneyUI->Root(), {.parent = &entity(), .keepLocalPlacement = true});
    // Stocked icons must be inactive, since FreeIcon passes over active children.
    clone->SetActive(false);
  }
}

}  // namespace UI
