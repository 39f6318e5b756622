/*
 * Listens to racer events, track touches and game state changes, translates each into an event
 * word and passes it to Fire, which acts on the cues carrying that word. The handlers also decide
 * whether the event concerns the user, which Fire needs for userOnly cues. Collections by the user
 * carry a pitch from NextCollectPitch, whose run counter is the only state kept between events.
 * Subscriptions last from OnEnable to OnDisable.
 */
#include "game/flow/game_feedback.h"

#include <algorithm>
#include <typeinfo>

#include "core/log.h"
#include "core/world.h"
#include "render/particle_effect.h"
#include "game/flow/audio_manager.h"
#include "game/flow/game_state_event.h"
#include "game/flow/vibration_manager.h"
#include "game/racers/player_base.h"
#include "game/racers/user_player.h"
#include "game/track/track_touch.h"

namespace Managers {
namespace {

// Compares the exact dynamic type, so a class derived from UserPlayer would not count. Null gives
// false, which lets callers pass e.other unchecked.
bool IsUser(const Players::PlayerBase* racer) { return racer && typeid(*racer) == typeid(Players::UserPlayer); }

bool KnownEvent(std::string_view word) {
  return std::find(std::begin(GameFeedback::kEvents), std::end(GameFeedback::kEvents), word) !=
         std::end(GameFeedback::kEvents);
}

}  // namespace

void GameFeedback::ValidateFields(std::vector<engine::FieldIssue>& issues) const {
  for (size_t i = 0; i < cues.size(); ++i) {
    // The match is exact and case-sensitive: "Hit" or an empty word is reported.
    if (KnownEvent(cues[i].event)) continue;
    std::string choices;
    for (std::string_view e : kEvents) choices += (choices.empty() ? "" : ", ") + std::string(e);
    issues.push_back({"cues[" + std::to_string(i) + "].event",
                      "\"" + cues[i].event + "\" is no game event; one of: " + choices});
  }
}

// A cue naming a sound the list lacks would play nothing without a word: say which, once.
void GameFeedback::OnStart() {
  auto* audio = Audio::AudioManager::Instance();
  for (size_t i = 0; i < cues.size(); ++i) {
    if (cues[i].sound.empty()) continue;
    // Reads the raw list instead of calling GetSound, whose dictionary is empty until the
    // AudioManager's own OnStart has run. With no AudioManager, every cue that names a sound is
    // reported.
    const bool listed = audio && std::any_of(audio->sounds.begin(), audio->sounds.end(),
                                             [&](const Audio::Sound& s) { return s.name == cues[i].sound; });
    if (!listed) {
      engine::Log::Error("GameFeedback: cues[" + std::to_string(i) + "] (" + cues[i].event + ") names the sound \"" +
                         cues[i].sound + "\", which the AudioManager's list does not hold");
    }
  }
}

void GameFeedback::OnEnable() {
  Players::PlayerBase::OnAnyRacerEvent.Subscribe(
      engine::Delegate<void(Players::PlayerBase&, const Players::RacerEvent&)>::Bind<&GameFeedback::OnRacerEvent>(this));
  TrackTouch::OnTouched.Subscribe(
      engine::Delegate<void(std::string_view, const Players::PlayerBase&)>::Bind<&GameFeedback::OnTrackTouch>(this));
  GameStateEvent::OnGameStateChange.Subscribe(
      engine::Delegate<void(GameStates)>::Bind<&GameFeedback::OnGameStateChange>(this));
}

// The events are static and can outlive this component, so each binding made in OnEnable is taken
// back here.
void GameFeedback::OnDisable() {
  Players::PlayerBase::OnAnyRacerEvent.Unsubscribe(
      engine::Delegate<void(Players::PlayerBase&, const Players::RacerEvent&)>::Bind<&GameFeedback::OnRacerEvent>(this));
  TrackTouch::OnTouched.Unsubscribe(
      engine::Delegate<void(std::string_view, const Players::PlayerBase&)>::Bind<&GameFeedback::OnTrackTouch>(this));
  GameStateEvent::OnGameStateChange.Unsubscribe(
      engine::Delegate<void(GameStates)>::Bind<&GameFeedback::OnGameStateChange>(this));
}

// The gap is measured from the previous piece, so a run lasts as long as pieces keep coming. With
// the default step 0.06 and gap 0.6, pieces at 10.0, 10.5 and 11.0 play at 1.0, 1.06 and 1.12, and
// one at 12.0 starts again at 1.0. The fifteenth piece in a run would reach 1.84 and is held at
// 1.8. A time earlier than the last piece also starts a new run.
float GameFeedback::NextCollectPitch(double now) {
  const bool inRun = _collectRun >= 0 && now >= _lastCollect && now - _lastCollect <= collectRunGap;
  _collectRun = inRun ? _collectRun + 1 : 0;
  _lastCollect = now;
  return std::min(1.0f + collectPitchStep * static_cast<float>(_collectRun), collectPitchMax);
}

void GameFeedback::OnRacerEvent(Players::PlayerBase& racer, const Players::RacerEvent& e) {
  using Kind = Players::RacerEventKind;
  const bool own = IsUser(&racer);
  switch (e.kind) {
    case Kind::Hit:
      // One hit fires one word: count 2 of 3 gives "hit", 3 of 3 gives "break". It concerns the
      // user when the user's racer is struck or is the other racer involved.
      Fire(e.count >= e.max ? "break" : "hit", &racer, own || IsUser(e.other));
      break;
    case Kind::Collect:
      // Only the user's pieces advance the run; other racers' pieces play at 1.0 and do not
      // disturb it. The pitch is taken once here, so several collect cues share it.
      Fire("collect", &racer, own, own ? NextCollectPitch(world().time().GameTime()) : 1.0f);
      // Without the test for a positive maximum, a racer with progress 0 of 0 would fire "evolve"
      // on every piece.
      if (e.progressMax > 0 && e.progress >= e.progressMax) Fire("evolve", &racer, own);
      break;
    case Kind::Finish: Fire("finish", &racer, own); break;
    case Kind::PodiumRise:
      // Passing true lets userOnly cues play even when the winner is not the user.
      if (e.count == 1) Fire("podium", &racer, true);  // once, on the winner, however many rise
      break;
    default: break;
  }
}

void GameFeedback::OnTrackTouch(std::string_view what, const Players::PlayerBase& racer) {
  // The item's word is used directly as the event name, so a word that no cue carries does
  // nothing.
  Fire(what, &racer, IsUser(&racer));
}

void GameFeedback::OnGameStateChange(GameStates state) {
  // There is no racer here, so cues for these events play sound and haptic but no effect.
  if (state == GameStates::LEVELCOMPLETE) Fire("win", nullptr, true);
  if (state == GameStates::GAMEOVER) Fire("lose", nullptr, true);
}

// Plays the named entity's own particle effect and those of its direct children, going no deeper.
// A racer without the "Effects" entity or the named one is passed over silently.
void GameFeedback::PlayEffect(const Players::PlayerBase& racer, const std::string& name) {
  engine::Entity* effects = racer.entity().FindChild("Effects");
  engine::Entity* effect = effects ? effects->FindChild(name) : nullptr;
  if (!effect) return;
  if (auto* own = effect->FindComponent<engine::ParticleEffect>()) own->Play();
  for (engine::Entity* child : effect->Children()) {
    if (auto* part = child->FindComponent<engine::ParticleEffect>()) part->Play();
  }
}

void GameFeedback::Fire(std::string_view event, const Players::PlayerBase* racer, bool concernsUser, float pitch) {
  for (const FeedbackCue& cue : cues) {
    if (cue.event != event) continue;
    // Comes before the userOnly test, so effects show on other racers even when the cue's sound
    // and haptic are held back.
    if (racer && !cue.effect.empty()) PlayEffect(*racer, cue.effect);
    if (cue.userOnly && !concernsUser) continue;
    if (!cue.sound.empty()) {
      // The pitch is a factor on the sound's own pitch, so the default 1.0 plays it as configured.
      if (auto* audio = Audio::AudioManager::Instance()) audio->PlayAtPitch(cue.sound, pitch);
    }
    // HapticCue::None matches neither case, so such a cue does not vibrate.
    if (auto* haptics = VibrationManager::Instance()) {
      if (cue.vibration == HapticCue::Light) haptics->VibrateLight();
      if (cue.vibration == HapticCue::Medium) haptics->VibrateMedium();
    }
  }
}

}  // namespace Managers
