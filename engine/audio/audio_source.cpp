/*
 * Plays a clip through an OpenAL voice when one can be had, and otherwise works out the same
 * states from the world's unscaled clock. On the silent path the position is a banked value plus
 * the clock time since an anchor, times the pitch. Anything that changes how fast or whether the
 * clip moves must therefore bank first, under the old settings. The end of a clip is not
 * signalled; it is noticed when a query or a control call refreshes the state, which is why const
 * methods change mutable fields.
 */
#include "audio/audio_source.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include "audio/audio_device.h"
#include "core/world.h"

namespace engine {

AudioSource::AudioSource() { AudioDevice::Get().Register(this); }

AudioSource::~AudioSource() {
  AudioDevice& device = AudioDevice::Get();
  // The voice goes first: clip_ is released only after this body, and its buffer must not be
  // attached by then.
  if (voice_) device.DeleteSource(voice_);
  device.Unregister(this);
}

// Clamping passes NaN through, so non-finite values are caught first and become silence. The
// stored volume is untouched: after 1.5 is set, Volume() returns 1.5 while OpenAL gets 1.
float AudioSource::EffectiveVolume() const { return std::isfinite(volume_) ? std::clamp(volume_, 0.0f, 1.0f) : 0.0f; }

float AudioSource::EffectivePitch() const {
  return std::isfinite(pitch_) ? std::clamp(pitch_, kMinPitch, kMaxPitch) : 1.0f;
}

double AudioSource::Now() const { return world().time().UnscaledTime(); }

void AudioSource::EnsureVoice() {
  AudioDevice& device = AudioDevice::Get();
  // Checked again on each play, so a source that found no device or free voice earlier can still
  // get one later.
  if (voice_ || !device.HasDevice() || !clip_) return;
  if (device.BufferFor(*clip_) == 0) return;
  voice_ = device.NewSource();
  if (!voice_) return;
  ApplyVoiceSettings();
  // Carries over time already played silently; OpenAL applies an offset set before playing when
  // the voice starts.
  if (position_ > 0) alSourcef(voice_, AL_SEC_OFFSET, static_cast<float>(position_));
}

void AudioSource::ApplyVoiceSettings() {
  if (!voice_) return;
  // Not placed in the world: relative to the listener, at its position, never attenuated.
  alSourcei(voice_, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(voice_, AL_POSITION, 0, 0, 0);
  alSourcef(voice_, AL_ROLLOFF_FACTOR, 0);
  alSourcei(voice_, AL_BUFFER, clip_ ? static_cast<ALint>(AudioDevice::Get().BufferFor(*clip_)) : 0);
  alSourcef(voice_, AL_GAIN, EffectiveVolume());
  alSourcef(voice_, AL_PITCH, EffectivePitch());
  alSourcei(voice_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
}

void AudioSource::Refresh() const {
  if (state_ != State::Playing || held_) return;
  if (!clip_) {
    state_ = State::Stopped;
    position_ = 0;
    return;
  }
  if (voice_) {
    // If the query fails the source counts as stopped, so it cannot stay playing forever.
    ALint s = AL_STOPPED;
    alGetSourcei(voice_, AL_SOURCE_STATE, &s);
    if (s == AL_STOPPED) {
      state_ = State::Stopped;
      position_ = 0;
    }
    return;
  }
  // A 2 s clip banked at 0.5 s with pitch 2 ends 0.75 s of clock time later: 0.5 + 0.75 * 2 = 2.
  if (!loop_ && position_ + (Now() - anchor_) * EffectivePitch() >= clip_->Seconds()) {
    state_ = State::Stopped;
    position_ = 0;
  }
}

void AudioSource::Bank() const {
  if (state_ == State::Playing && !held_ && clip_) {
    if (voice_) {
      ALfloat offset = 0;
      alGetSourcef(voice_, AL_SEC_OFFSET, &offset);
      // Assigned, not added: the voice reports its whole offset into the clip.
      position_ = offset;
    } else {
      double p = position_ + (Now() - anchor_) * EffectivePitch();
      const double length = clip_->Seconds();
      // A looping 3 s clip banked at 2 s, after 4 s at pitch 1.5, reaches 2 + 6 = 8 and wraps to
      // 2.
      if (loop_ && length > 0) p = std::fmod(p, length);
      position_ = std::min(p, length);
    }
  }
  // The anchor moves with the bank, or the time just folded in would be counted twice.
  anchor_ = Now();
}

void AudioSource::Play() {
  AudioDevice& device = AudioDevice::Get();
  Refresh();
  if (!clip_) {
    state_ = State::Stopped;
    return;
  }
  const bool resume = state_ == State::Paused;
  // Only a paused source keeps its position; playing one that is already playing starts it over.
  if (!resume) position_ = 0;
  state_ = State::Playing;
  held_ = device.IsPaused();
  anchor_ = Now();
  EnsureVoice();
  if (!voice_) {
    device.NoteSilentPlay();
    return;
  }
  if (!held_) {
    alSourcePlay(voice_);  // restarts a playing source, resumes a paused one
  } else if (!resume) {
    alSourceRewind(voice_);  // waits at its start for the pause to clear
  }
}

void AudioSource::Pause() {
  Refresh();
  if (state_ != State::Playing) return;
  // Has to come before the state changes, because Bank reads the position only while Playing.
  Bank();
  state_ = State::Paused;
  held_ = false;
  if (voice_) alSourcePause(voice_);  // one held at its start stays there
}

void AudioSource::Stop() {
  state_ = State::Stopped;
  held_ = false;
  position_ = 0;
  if (voice_) {
    alSourceStop(voice_);
    alSourceRewind(voice_);
  }
}

bool AudioSource::IsPlaying() const {
  Refresh();
  return state_ == State::Playing;
}

// Needs no Refresh, which only ever ends a source in the Playing state.
bool AudioSource::IsPaused() const { return state_ == State::Paused; }

bool AudioSource::IsHeld() const {
  Refresh();
  return state_ == State::Playing && held_;
}

double AudioSource::Position() const {
  Refresh();
  if (state_ == State::Stopped) return 0;
  if (held_ || state_ == State::Paused || !clip_) return position_;  // banked when it stopped moving
  if (voice_) {
    ALfloat offset = 0;
    alGetSourcef(voice_, AL_SEC_OFFSET, &offset);
    return offset;
  }
  double p = position_ + (Now() - anchor_) * EffectivePitch();
  const double length = clip_->Seconds();
  if (loop_ && length > 0) p = std::fmod(p, length);
  // Also covers a looping clip of zero length, which skips the wrap and stays at 0.
  return std::min(p, length);
}

void AudioSource::SetClip(AssetRef<AudioClip> clip) {
  Stop();
  // Detach first: the old clip may go with its last reference, and a buffer still attached to
  // a source cannot be deleted.
  if (voice_) alSourcei(voice_, AL_BUFFER, 0);
  clip_ = std::move(clip);
  // The voice is kept for the new clip; its gain, pitch and looping settings still apply.
  if (voice_ && clip_) alSourcei(voice_, AL_BUFFER, static_cast<ALint>(AudioDevice::Get().BufferFor(*clip_)));
}

void AudioSource::SetVolume(float volume) {
  volume_ = volume;
  if (voice_) alSourcef(voice_, AL_GAIN, EffectiveVolume());
}

void AudioSource::SetPitch(float pitch) {
  Refresh();
  Bank();  // the time played so far counts at the old pitch
  pitch_ = pitch;
  if (voice_) alSourcef(voice_, AL_PITCH, EffectivePitch());
}

void AudioSource::SetLoop(bool loop) {
  Refresh();
  // Wraps the position while the old flag holds. A 3 s clip looped for 7 s banks 1 s; unbanked,
  // turning looping off would see 7 s and end it at once.
  Bank();
  loop_ = loop;
  if (voice_) alSourcei(voice_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void AudioSource::OnEnable() {
  if (playOnStart_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Hold(std::vector<unsigned>& voicesToPause) {
  Refresh();
  if (state_ != State::Playing || held_) return;
  // Bank skips held sources, so the position is taken before held_ is set.
  Bank();
  held_ = true;
  if (voice_) voicesToPause.push_back(voice_);
}

void AudioSource::Release(std::vector<unsigned>& voicesToPlay) {
  if (state_ != State::Playing || !held_) return;
  held_ = false;
  // Leaves the paused time out: a source held at 2 s for 10 s carries on from 2 s.
  anchor_ = Now();
  if (voice_) voicesToPlay.push_back(voice_);
}

void AudioSource::LoseVoice() {
  if (!voice_) return;
  Refresh();
  // Reads the offset from the voice, so it must run before the voice is deleted.
  if (state_ != State::Stopped) Bank();  // the silent clock carries on from here
  AudioDevice::Get().DeleteSource(voice_);
  voice_ = 0;
  anchor_ = Now();
}

void AudioSource::AdoptDevice() {
  Refresh();
  if (state_ == State::Stopped) return;
  // Folds in the silent time while voice_ is still 0; with a voice, Bank would read the new
  // voice's offset instead.
  Bank();
  EnsureVoice();  // starts at the banked position when played
  // Paused and held sources get a voice but no start; Play or Release starts it later.
  if (voice_ && state_ == State::Playing && !held_) alSourcePlay(voice_);
}

}  // namespace engine
