#pragma once
// An audio source: plays one clip at a volume and pitch, once or looping. An entity may carry
// several. Play/Pause/Stop follow OpenAL's state machine: Play starts from the beginning, or
// resumes where Pause left off; Stop rewinds.
//
// The global pause (AudioDevice::SetPaused) holds a playing source without changing its own
// state: IsPlaying() stays true, IsHeld() tells that no sound comes out, and the position does
// not move. A source played while the pause is set starts held, at its beginning.
//
// Sounds are not positioned in the world. Play-on-start plays the clip each time the source
// becomes enabled and active; disabling a source stops it.
#include <string>

#include "audio/audio_clip.h"
#include "core/assets.h"
#include "core/component.h"
#include "core/fields.h"

namespace engine {

class AudioSource : public Component {
 public:
  static constexpr float kMinPitch = 0.01f;
  static constexpr float kMaxPitch = 8.0f;

  AudioSource();
  ~AudioSource() override;

  static void DeclareFields(FieldList<AudioSource>& f) {
    f.Add("clip", &AudioSource::clip_);
    f.Add("volume", &AudioSource::volume_, 1.0f);
    f.Add("pitch", &AudioSource::pitch_, 1.0f);
    f.Add("loop", &AudioSource::loop_, false);
    f.Add("playOnStart", &AudioSource::playOnStart_, false);
  }

  void Play();
  void Pause();
  void Stop();

  // Playing, including while held by the global pause; false once a clip that does not loop
  // has played to its end.
  bool IsPlaying() const;
  bool IsPaused() const;  // by its own Pause()
  bool IsHeld() const;    // playing, but silent and still because the global pause is set
  // Seconds into the clip (within one pass when looping).
  double Position() const;

  const AssetRef<AudioClip>& Clip() const { return clip_; }
  // A new clip stops the source.
  void SetClip(AssetRef<AudioClip> clip);
  float Volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to 0..1
  float Pitch() const { return pitch_; }
  void SetPitch(float pitch);  // clamped to kMinPitch..kMaxPitch; speeds the clip up or down
  bool Loop() const { return loop_; }
  void SetLoop(bool loop);
  bool PlayOnStart() const { return playOnStart_; }
  void SetPlayOnStart(bool playOnStart) { playOnStart_ = playOnStart; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioDevice;
  enum class State { Stopped, Playing, Paused };

  float EffectiveVolume() const;
  float EffectivePitch() const;
  double Now() const;  // the world's unscaled clock, which the silent playback follows
  // Makes the OpenAL source on first need (a device is open and the clip has a buffer).
  void EnsureVoice();
  void ApplyVoiceSettings();
  // Notices the end of a clip that does not loop.
  void Refresh() const;
  // Silent playback: folds the time played since the last anchor into the position.
  void Bank() const;
  // Called by the device.
  void Hold(std::vector<unsigned>& voicesToPause);
  void Release(std::vector<unsigned>& voicesToPlay);
  void LoseVoice();    // the device is closing
  void AdoptDevice();  // a device opened: a playing source carries on audibly where it is

  AssetRef<AudioClip> clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool playOnStart_ = false;

  mutable State state_ = State::Stopped;
  mutable bool held_ = false;
  mutable double position_ = 0;  // silent playback: clip seconds at anchor_
  mutable double anchor_ = 0;    // silent playback: clock time when it last started moving
  unsigned voice_ = 0;           // the OpenAL source, 0 when silent
};

}  // namespace engine
