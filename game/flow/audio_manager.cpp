/*
 * Builds one audio source per listed sound at start and from then on finds sounds by name through
 * a dictionary. The dictionary and the list of race-paused sounds hold addresses of elements of
 * the sounds vector, so that vector must not be resized or reordered after OnStart. Two kinds of
 * pause stay separate: the sound setting pauses the output device, while PauseAll and ResumeAll
 * act on single sources.
 */
#include "game/flow/audio_manager.h"

#include <set>

#include "audio/audio_device.h"
#include "core/log.h"

namespace Managers::Audio {
namespace {
// Subscribing and unsubscribing both build their delegate here, so the two bindings match.
engine::Delegate<void(SettingType)> Listener(AudioManager* m) {
  return engine::Delegate<void(SettingType)>::Bind<&AudioManager::OnSettingChanged>(m);
}
}  // namespace

void Sound::SetSource(engine::AudioSource* audioSource) {
  _audioSource = audioSource;
  audioSource->SetClip(audioClip);
  audioSource->SetVolume(volume);
  audioSource->SetPitch(pitch);
  audioSource->SetLoop(loop);
  audioSource->SetPlayOnStart(playOnStart);
  // Comes last so that the first playback already has the clip, volume, pitch and loop set above.
  if (playOnStart) Play();
}

void Sound::Play() {
  if (engine::AudioSource* s = _audioSource.Get()) {
    s->Play();
  } else {
    engine::Log::Error("Can not play sound without setting audio source");
  }
}

void Sound::PlayAtPitch(float factor) {
  if (engine::AudioSource* s = _audioSource.Get()) {
    // Scales the stored pitch, not the source's current one, so repeated calls do not compound:
    // pitch 1.2 with factor 1.5 gives 1.8 every time.
    s->SetPitch(pitch * factor);
    s->Play();
  } else {
    engine::Log::Error("Can not play sound without setting audio source");
  }
}

void Sound::Stop() {
  if (engine::AudioSource* s = _audioSource.Get()) {
    s->Stop();
  } else {
    engine::Log::Error("Can not stop sound without setting audio source");
  }
}

void Sound::Pause() {
  if (engine::AudioSource* s = _audioSource.Get()) {
    s->Pause();
  } else {
    engine::Log::Error("Can not play sound without setting audio source");
  }
}

void AudioManager::ValidateFields(std::vector<engine::FieldIssue>& issues) const {
  std::set<std::string> names;
  for (size_t i = 0; i < sounds.size(); ++i) {
    const std::string at = "sounds[" + std::to_string(i) + "]";
    if (sounds[i].name.empty()) issues.push_back({at + ".name", "a sound needs a name"});
    // The later entry is the one reported: with the same name at 0 and 3, the issue points at
    // sounds[3].
    if (!names.insert(sounds[i].name).second) issues.push_back({at + ".name", "the name \"" + sounds[i].name + "\" is used twice"});
    if (!sounds[i].audioClip) issues.push_back({at + ".audioClip", "must name an audio clip"});
  }
}

void AudioManager::OnStart() {
  entity().SurviveSceneLoads();
  // Done before the sources are made, so a playOnStart sound begins under an output that is
  // already paused when sound is off.
  engine::AudioDevice::Get().SetPaused(!PlayerSettingStore::IsSoundEnabled());
  _soundDic.clear();
  // Taken by reference because SetSource stores the source in the element itself, and its address
  // goes into the dictionary.
  for (Sound& sound : sounds) {
    auto* source = entity().AddComponent<engine::AudioSource>();
    sound.SetSource(source);
    _soundDic.emplace(sound.name, &sound);  // a repeated name keeps the first sound
  }
}

void AudioManager::OnEnable() { PlayerSettingStore::OnSettingChange.Subscribe(Listener(this)); }
void AudioManager::OnDisable() { PlayerSettingStore::OnSettingChange.Unsubscribe(Listener(this)); }

// The dictionary is filled in OnStart, so before that every name counts as unknown. Callers get
// null and do nothing more.
Sound* AudioManager::GetSound(const std::string& audioName) {
  auto it = _soundDic.find(audioName);
  if (it == _soundDic.end()) {
    engine::Log::Error("Sound Not Exists");
    return nullptr;
  }
  return it->second;
}

void AudioManager::Play(const std::string& audioName) {
  if (Sound* s = GetSound(audioName)) s->Play();
}
void AudioManager::PlayAtPitch(const std::string& audioName, float pitch) {
  if (Sound* s = GetSound(audioName)) s->PlayAtPitch(pitch);
}
void AudioManager::Stop(const std::string& audioName) {
  if (Sound* s = GetSound(audioName)) s->Stop();
}
void AudioManager::Pause(const std::string& audioName) {
  if (Sound* s = GetSound(audioName)) s->Pause();
}

void AudioManager::PauseAll() {
  // A second pass would clear the list and find its sounds already paused, leaving ResumeAll
  // nothing to resume.
  if (_pausedAll) return;
  _pausedAll = true;
  _pausedByRace.clear();
  for (Sound& sound : sounds) {
    engine::AudioSource* source = sound.Source();
    // A sound paused on its own beforehand is not recorded, so ResumeAll leaves it paused.
    if (source && source->IsPlaying() && !source->IsPaused()) {
      source->Pause();
      _pausedByRace.push_back(&sound);
    }
  }
}

void AudioManager::ResumeAll() {
  if (!_pausedAll) return;
  _pausedAll = false;
  for (Sound* sound : _pausedByRace) {
    engine::AudioSource* source = sound->Source();
    // A sound that is no longer paused by now is left as it is.
    if (source && source->IsPaused()) source->Play();  // resumes where it was paused
  }
  _pausedByRace.clear();
}

// Touches only the device, so sources paused by PauseAll stay paused when sound is switched on.
void AudioManager::SetSoundSetting() { engine::AudioDevice::Get().SetPaused(!PlayerSettingStore::IsSoundEnabled()); }

void AudioManager::OnSettingChanged(SettingType settingType) {
  if (settingType == SettingType::IsSoundEnabled) SetSoundSetting();
}

}  // namespace Managers::Audio
