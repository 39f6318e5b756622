#pragma once
// The race's pause. The in-game screen's pause button (which Esc, a phone's back button and the
// loss of the window's focus press through its key shortcut) stops game time (time scale 0) and
// pauses the sounds that are playing, and shows the pause panel: resume, restart the level, and
// the sound and vibration switches, which write the same settings as the settings panel (a switch
// turned on mutes). Resume (or Esc again) gives the time scale and the sounds back; restart
// resumes and loads the level again.
//
// Only a race pauses: outside GAME the pause button is hidden with its screen, and Pause() does
// nothing. Everything on the panel works without tweens, since tweens run on game time. While
// paused the pause button is hidden, so the Esc that resumes cannot pause again in the same
// frame.
#include "game/flow/game_states.h"
#include "game/ui/canvas_manager.h"
#include "ui/button.h"
#include "ui/toggle.h"

namespace UI::CanvasManagers {

class PauseCanvasManager : public CanvasManager {
 public:
  engine::Ref<engine::ui::Button> pauseButton;
  engine::Ref<engine::ui::Button> resumeButton;
  engine::Ref<engine::ui::Button> restartButton;
  engine::Ref<engine::ui::Toggle> soundToggle;
  engine::Ref<engine::ui::Toggle> vibrationToggle;

  static void DeclareFields(engine::FieldList<PauseCanvasManager>& f) {
    CanvasManager::DeclareFields(f);
    f.Add("pauseButton", &PauseCanvasManager::pauseButton);
    f.Add("resumeButton", &PauseCanvasManager::resumeButton);
    f.Add("restartButton", &PauseCanvasManager::restartButton);
    f.Add("soundToggle", &PauseCanvasManager::soundToggle);
    f.Add("vibrationToggle", &PauseCanvasManager::vibrationToggle);
  }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const;

  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void Pause();
  void Resume();
  void Restart();
  bool IsPaused() const { return _isPaused; }
  void OnStateChange(GameStates state);
  void OnSoundChanged(bool on);
  void OnVibrationChanged(bool on);

 private:
  void GiveTimeBack();

  bool _isPaused = false;
  float _timeScaleBefore = 1;
};

}  // namespace UI::CanvasManagers
