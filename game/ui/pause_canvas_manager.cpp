/*
 * Freezes and restarts a race from the pause panel. Pause stores the current time scale, stops the
 * clock and the sounds, then opens the panel; Resume undoes this through GiveTimeBack and CloseUI.
 * Restart, a state change away from GAME and destruction all end a pause through the same code,
 * and _isPaused guards every path so that time is given back once.
 */
#include "game/ui/pause_canvas_manager.h"

#include "core/world.h"
#include "game/core/field_rules.h"
#include "game/flow/audio_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/game_trace.h"
#include "game/flow/player_setting_store.h"

namespace UI::CanvasManagers {
namespace {
// Subscribe and Unsubscribe both build their delegate here, so the two stay identical.
engine::Delegate<void(GameStates)> StateListener(PauseCanvasManager* m) {
  return engine::Delegate<void(GameStates)>::Bind<&PauseCanvasManager::OnStateChange>(m);
}
}  // namespace

void PauseCanvasManager::ValidateFields(std::vector<engine::FieldIssue>& issues) const {
  CanvasManager::ValidateFields(issues);
  Utilities::RequireSet(pauseButton, "pauseButton", issues);
  Utilities::RequireSet(resumeButton, "resumeButton", issues);
  Utilities::RequireSet(restartButton, "restartButton", issues);
  Utilities::RequireSet(soundToggle, "soundToggle", issues);
  Utilities::RequireSet(vibrationToggle, "vibrationToggle", issues);
}

void PauseCanvasManager::OnStart() {
  CloseOnCreate();
  pauseButton->OnClick().Subscribe(engine::Delegate<void()>::Bind<&PauseCanvasManager::Pause>(this));
  resumeButton->OnClick().Subscribe(engine::Delegate<void()>::Bind<&PauseCanvasManager::Resume>(this));
  restartButton->OnClick().Subscribe(engine::Delegate<void()>::Bind<&PauseCanvasManager::Restart>(this));
  soundToggle->OnValueChanged().Subscribe(engine::Delegate<void(bool)>::Bind<&PauseCanvasManager::OnSoundChanged>(this));
  vibrationToggle->OnValueChanged().Subscribe(
      engine::Delegate<void(bool)>::Bind<&PauseCanvasManager::OnVibrationChanged>(this));
}

void PauseCanvasManager::OnEnable() { Managers::GameStateEvent::OnGameStateChange.Subscribe(StateListener(this)); }
void PauseCanvasManager::OnDisable() { Managers::GameStateEvent::OnGameStateChange.Unsubscribe(StateListener(this)); }

// A pause never outlives the panel: the world's clock is left running.
void PauseCanvasManager::OnDestroy() {
  // Restores only clock and sounds; the panel and the pause button, which Resume also touches, are
  // left alone during teardown.
  if (_isPaused) GiveTimeBack();
}

void PauseCanvasManager::Pause() {
  auto* game = Managers::GameManager::Instance();
  // A second pause must be refused: it would store the scale 0 as the one to restore, and Resume
  // would leave the world stopped.
  if (_isPaused || !game || game->GameState() != GameStates::GAME) return;
  _isPaused = true;
  _timeScaleBefore = world().time().TimeScale();
  world().time().SetTimeScale(0);
  if (auto* audio = Managers::Audio::AudioManager::Instance()) audio->PauseAll();
  // Shown as stored now: the settings panel may have changed them since the last pause.
  soundToggle->SetIsOnWithoutNotify(!Managers::PlayerSettingStore::IsSoundEnabled());
  // The listeners are attached and _isPaused is already true, so a notifying setter would write
  // the value straight back to the store.
  vibrationToggle->SetIsOnWithoutNotify(!Managers::PlayerSettingStore::IsVibrationEnabled());
  OpenUI();
  pauseButton->entity().SetActive(false);
  if (Managers::GameTrace::On()) Managers::GameTrace::Emit("pause on");
}

void PauseCanvasManager::Resume() {
  if (!_isPaused) return;
  GiveTimeBack();
  CloseUI();
  pauseButton->entity().SetActive(true);
  if (Managers::GameTrace::On()) Managers::GameTrace::Emit("pause off");
}

void PauseCanvasManager::Restart() {
  if (!_isPaused) return;
  // Resuming first means the load starts with the old time scale, not 0, and a state change during
  // it finds no pause left to end.
  Resume();
  // The saved level has not moved during a race, so this is the same level again.
  Managers::GameManager::Instance()->LoadNextLevel();
}

void PauseCanvasManager::GiveTimeBack() {
  _isPaused = false;
  world().time().SetTimeScale(_timeScaleBefore);
  if (auto* audio = Managers::Audio::AudioManager::Instance()) audio->ResumeAll();
}

// Leaving the race (which a paused race does only through restart) takes the pause with it.
void PauseCanvasManager::OnStateChange(GameStates state) {
  if (state != GameStates::GAME) Resume();
}

void PauseCanvasManager::OnSoundChanged(bool on) {
  // The switch shows muting while the store keeps enabled, hence the inversion.
  if (_isPaused) Managers::PlayerSettingStore::SetSoundEnabled(!on);
}

void PauseCanvasManager::OnVibrationChanged(bool on) {
  if (_isPaused) Managers::PlayerSettingStore::SetVibrationEnabled(!on);
}

}  // namespace UI::CanvasManagers
