#pragma once
// Owns the designer's list of named sounds, gives each its own audio source, offers play, stop
// and pause by name, and pauses the whole audio output while sound is switched off.
//
// A paused race pauses the sounds that are playing (PauseAll) and resumes exactly those
// (ResumeAll), where they were. This is kept apart from the sound setting's global pause, so
// resuming a race with sound switched off stays silent, and switching sound on while the race
// is paused does not let the paused sounds run.
#include <map>
#include <string>
#include <vector>

#include "audio/audio_clip.h"
#include "audio/audio_source.h"
#include "core/assets.h"
#include "game/core/singleton_component.h"
#include "game/flow/player_setting_store.h"

namespace Managers::Audio {

struct Sound {
  std::string name;
  engine::AssetRef<engine::AudioClip> audioClip;
  float volume = 0.5f;
  float pitch = 1;
  bool loop = false;
  bool playOnStart = false;

  static void DeclareFields(engine::FieldList<Sound>& f) {
    f.Add("name", &Sound::name);
    f.Add("audioClip", &Sound::audioClip);
    f.Add("volume", &Sound::volume, 0.5f);
    f.Add("pitch", &Sound::pitch, 1.0f);
    f.Add("loop", &Sound::loop, false);
    f.Add("playOnStart", &Sound::playOnStart, false);
  }

  void SetSource(engine::AudioSource* audioSource);
  void Play();
  // Plays at `pitch` times the designer's pitch (a quick run of collections climbs).
  void PlayAtPitch(float pitch);
  void Stop();
  void Pause();
  engine::AudioSource* Source() const { return _audioSource.Get(); }

 private:
  engine::Ref<engine::AudioSource> _audioSource;
};

class AudioManager : public Utilities::SingletonComponent<AudioManager> {
 public:
  std::vector<Sound> sounds;
  static void DeclareFields(engine::FieldList<AudioManager>& f) { f.Add("sounds", &AudioManager::sounds); }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const;

  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;

  void Play(const std::string& audioName);
  void Stop(const std::string& audioName);
  void Pause(const std::string& audioName);
  void PlayAtPitch(const std::string& audioName, float pitch);
  Sound* GetSound(const std::string& audioName);
  // The race's pause: every sound playing now is paused, and ResumeAll plays those on.
  void PauseAll();
  void ResumeAll();
  bool IsPausedAll() const { return _pausedAll; }
  void SetSoundSetting();
  void OnSettingChanged(SettingType settingType);

 private:
  std::map<std::string, Sound*> _soundDic;
  std::vector<Sound*> _pausedByRace;
  bool _pausedAll = false;
};

}  // namespace Managers::Audio
