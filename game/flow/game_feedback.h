#pragma once
// Turns what happens in a race into sounds and haptics, as the designer's cue list says: each cue
// names a game event, a sound of the AudioManager's list and a haptic preset. The sound setting
// reaches every cue through the audio output's global pause, the vibration setting through the
// VibrationManager, so no cue sidesteps either.
//
// Events, by their word in the cue list:
//   hit      a vehicle is hit (not the breaking hit)     break    the breaking hit
//   collect  a piece is collected                        evolve   the piece that fills the bar
//   gate, oil, wall, brick, coin, speed                  a racer sets off a track item
//   finish   a racer crosses the finish                  podium   the podium rises
//   win      the level is complete                       lose     the game is over
// A cue marked userOnly (the default) plays its sound and haptic only for the user's racer: its
// own events, and hits it deals. A cue's effect plays on whichever racer the event is about (the
// struck one, the collector, the podium's winner): every particle effect under the entity of that
// name below the racer's "Effects" entity. A quick run of collections climbs in pitch: each piece taken within
// collectRunGap seconds of the last plays collectPitchStep higher, up to collectPitchMax.
#include <string>
#include <string_view>
#include <vector>

#include "core/component.h"
#include "core/component_type.h"
#include "core/fields.h"
#include "game/flow/game_states.h"

namespace Players {
class PlayerBase;
struct RacerEvent;
}  // namespace Players

namespace Managers {

enum class HapticCue : int32_t { None = 0, Light = 1, Medium = 2 };

}  // namespace Managers

template <>
struct engine::EnumNames<Managers::HapticCue> {
  static constexpr std::pair<Managers::HapticCue, const char*> values[] = {
      {Managers::HapticCue::None, "None"}, {Managers::HapticCue::Light, "Light"}, {Managers::HapticCue::Medium, "Medium"}};
};

namespace Managers {

struct FeedbackCue {
  std::string event;
  std::string sound;  // empty: no sound
  HapticCue vibration = HapticCue::None;
  bool userOnly = true;
  std::string effect;  // empty: no effect

  static void DeclareFields(engine::FieldList<FeedbackCue>& f) {
    f.Add("event", &FeedbackCue::event);
    f.Add("sound", &FeedbackCue::sound);
    f.Add("vibration", &FeedbackCue::vibration, HapticCue::None);
    f.Add("userOnly", &FeedbackCue::userOnly, true);
    f.Add("effect", &FeedbackCue::effect);
  }
};

class GameFeedback : public engine::Component {
 public:
  static constexpr std::string_view kEvents[] = {"hit",  "break", "collect", "evolve", "gate",   "oil",    "wall",
                                                 "brick", "coin", "speed",   "finish", "podium", "win",    "lose"};

  std::vector<FeedbackCue> cues;
  float collectPitchStep = 0.06f;
  float collectPitchMax = 1.8f;
  float collectRunGap = 0.6f;

  static void DeclareFields(engine::FieldList<GameFeedback>& f) {
    f.Add("cues", &GameFeedback::cues).MaxCount(64);
    f.Add("collectPitchStep", &GameFeedback::collectPitchStep, 0.06f).Within(0, 1);
    f.Add("collectPitchMax", &GameFeedback::collectPitchMax, 1.8f).Within(1, 4);
    f.Add("collectRunGap", &GameFeedback::collectRunGap, 0.6f).Within(0, 10);
  }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const;

  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;

  // The pitch the next collection at game time `now` plays at (and counts it into the run).
  float NextCollectPitch(double now);

  void OnRacerEvent(Players::PlayerBase& racer, const Players::RacerEvent& e);
  void OnTrackTouch(std::string_view what, const Players::PlayerBase& racer);
  void OnGameStateChange(GameStates state);

 private:
  void Fire(std::string_view event, const Players::PlayerBase* racer, bool concernsUser, float pitch = 1.0f);
  static void PlayEffect(const Players::PlayerBase& racer, const std::string& name);

  int _collectRun = -1;
  double _lastCollect = 0;
};

}  // namespace Managers
