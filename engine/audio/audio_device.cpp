/*
 * Opens and closes the single OpenAL output and acts as go-between for clips and sources. Sources
 * register themselves here; a playing one asks for its clip's buffer and then for a voice, and a 0
 * from either leaves it on its silent clock. The pause and each opening or closing walk the same
 * source list, so every source hears of the change. Environment settings must be in place before
 * the device opens, and voices must go before buffers, buffers before the context.
 */
#include "audio/audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "audio/audio_clip.h"
#include "audio/audio_source.h"
#include "audio/quiet_probe.h"
#include "core/log.h"

namespace engine {
namespace {

// OpenAL Soft's backend for the wave writer comes from a config file; this one is ours.
bool PointOpenAlAtWaveFile(const std::filesystem::path& waveFile, std::filesystem::path& conf, std::string& error) {
  const std::string path = waveFile.string();
  // The path becomes one line of the config, so a line break inside it would cut the value short
  // and turn the rest into config text.
  if (path.empty() || path.find_first_of("\r\n") != std::string::npos) {
    error = "the wave file path is empty or spans lines";
    return false;
  }
  // The process id in the name keeps two games running at once from overwriting each other's
  // config.
  conf = std::filesystem::temp_directory_path() / ("scraprush-openal-" + std::to_string(::getpid()) + ".conf");
  std::ofstream out(conf, std::ios::trunc);
  out << "[general]\ndrivers = wave\n[wave]\nfile = " << path << "\n";
  if (!out) {
    error = "cannot write " + conf.string();
    return false;
  }
  ::setenv("ALSOFT_CONF", conf.c_str(), 1);
  ::setenv("ALSOFT_DRIVERS", "wave", 1);
  return true;
}

}  // namespace

AudioDevice& AudioDevice::Get() {
  // Never destroyed: clips and sources held by other statics may outlive any static here.
  static AudioDevice* device = new AudioDevice();
  return *device;
}

// Each failure path leaves device_ null and returns false, which callers can treat as a normal
// silent run: sources then get no voices and count time themselves.
bool AudioDevice::Open(const AudioOutputOptions& options) {
  Close();
  opened_ = true;
  noOutput_ = options.output == AudioOutput::None;
  if (noOutput_) {
    Log::Info("audio: output off; sounds play silently");
    return false;
  }
  QuietSoundLibraries();  // the probe's noise would bury our one line
  std::string error;
  std::filesystem::path conf;
  if (options.output == AudioOutput::OpenALNull) ::setenv("ALSOFT_DRIVERS", "null", 1);
  if (options.output == AudioOutput::WaveFile && !PointOpenAlAtWaveFile(options.waveFile, conf, error)) {
    Log::Warning("audio: cannot record to a wave file (" + error + "); sounds play silently");
    return false;
  }
  device_ = alcOpenDevice(nullptr);
  if (!conf.empty()) {
    std::error_code ignored;
    std::filesystem::remove(conf, ignored);  // read by now: OpenAL Soft loads its config once
  }
  if (!device_) {
    Log::Warning("audio: no audio output device could be opened; sounds play silently");
    return false;
  }
  context_ = alcCreateContext(device_, nullptr);
  if (!context_ || alcMakeContextCurrent(context_) != ALC_TRUE) {
    // The context may exist and still refuse to become current, so it is destroyed before its
    // device is closed.
    if (context_) alcDestroyContext(context_);
    alcCloseDevice(device_);
    context_ = nullptr;
    device_ = nullptr;
    Log::Warning("audio: the output device refused a context; sounds play silently");
    return false;
  }
  const ALCchar* name = alcGetString(device_, ALC_DEVICE_SPECIFIER);
  deviceName_ = name ? name : "";
  // Must advance before the sources adopt the device, because buffers made during adoption are
  // stamped with this number.
  ++generation_;
  saidNoSources_ = false;
  alGetError();
  for (AudioSource* s : sources_) s->AdoptDevice();
  Log::Info("audio: output on \"" + deviceName_ + "\"");
  return true;
}

// Without a device there is nothing to undo: no voice or buffer is handed out while device_ is
// null.
void AudioDevice::Close() {
  if (!device_) return;
  // Sources read their playback offset from OpenAL here, so the context must still be current.
  // Dropping their voices also detaches the buffers, which OpenAL refuses to delete while in use.
  for (AudioSource* s : sources_) s->LoseVoice();
  for (const AudioClip* clip : buffered_) {
    alDeleteBuffers(1, &clip->buffer_);
    clip->buffer_ = 0;
  }
  buffered_.clear();
  // A current context should not be destroyed, and a device cannot be closed while it still has a
  // context.
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
  context_ = nullptr;
  device_ = nullptr;
  deviceName_.clear();
}

void AudioDevice::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  std::vector<unsigned> voices;
  if (paused) {
    // Each source banks its position and adds its voice to the list; one call then pauses them
    // together, so they stop at the same point of the mix.
    for (AudioSource* s : sources_) s->Hold(voices);
    if (!voices.empty()) alSourcePausev(static_cast<ALsizei>(voices.size()), voices.data());
    // A clip that ended between the check and the pause must not restart when it clears.
    for (AudioSource* s : sources_) {
      if (!s->voice_ || !s->held_) continue;
      // Starting from AL_PAUSED means a failed query leaves the source held instead of stopping
      // it.
      ALint state = AL_PAUSED;
      alGetSourcei(s->voice_, AL_SOURCE_STATE, &state);
      if (state == AL_STOPPED) s->Stop();
    }
  } else {
    for (AudioSource* s : sources_) s->Release(voices);
    if (!voices.empty()) alSourcePlayv(static_cast<ALsizei>(voices.size()), voices.data());
  }
}

void AudioDevice::Register(AudioSource* source) { sources_.push_back(source); }

void AudioDevice::Unregister(AudioSource* source) {
  // The order of sources_ carries no meaning, so the last entry fills the gap and nothing is
  // shifted.
  auto it = std::find(sources_.begin(), sources_.end(), source);
  if (it == sources_.end()) return;
  *it = sources_.back();
  sources_.pop_back();
}

unsigned AudioDevice::BufferFor(const AudioClip& clip) {
  if (!device_ || !clip.HasSamples()) return 0;
  // A matching generation proves the buffer belongs to the device now open, so each later play of
  // the clip skips the upload.
  if (clip.buffer_ && clip.bufferDevice_ == generation_) return clip.buffer_;
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  const ALenum format = clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  // Samples() counts both channels, so one second of stereo at 44100 Hz is 88200 samples, or
  // 176400 bytes.
  const auto bytes = static_cast<ALsizei>(clip.Samples().size() * sizeof(int16_t));
  if (alGetError() == AL_NO_ERROR) alBufferData(buffer, format, clip.Samples().data(), bytes, clip.SampleRate());
  if (const ALenum e = alGetError(); e != AL_NO_ERROR) {
    if (buffer) alDeleteBuffers(1, &buffer);
    Log::Warning(std::string("audio: cannot upload a sound: ") + (alGetString(e) ? alGetString(e) : "?"));
    return 0;
  }
  clip.buffer_ = buffer;
  clip.bufferDevice_ = generation_;
  buffered_.push_back(&clip);
  return buffer;
}

void AudioDevice::ReleaseBuffer(const AudioClip& clip) {
  if (!clip.buffer_) return;
  // A buffer from an earlier opening went with its device, and its number may now name another
  // clip's buffer, so only a current one is deleted.
  if (device_ && clip.bufferDevice_ == generation_) alDeleteBuffers(1, &clip.buffer_);
  clip.buffer_ = 0;
  auto it = std::find(buffered_.begin(), buffered_.end(), &clip);
  if (it != buffered_.end()) buffered_.erase(it);
}

unsigned AudioDevice::NewSource() {
  if (!device_) return 0;
  alGetError();
  ALuint source = 0;
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) {
    // Said once per opening, since Open clears the flag; otherwise a busy scene would log a line
    // for every sound.
    if (!saidNoSources_) Log::Warning("audio: the device has no more voices; further sounds play silently");
    saidNoSources_ = true;
    return 0;
  }
  return source;
}

void AudioDevice::DeleteSource(unsigned source) {
  if (!device_ || !source) return;
  alSourceStop(source);
  // Detaching the buffer ends this source's use of it, so the clip can delete it afterwards.
  alSourcei(source, AL_BUFFER, 0);
  alDeleteSources(1, &source);
}

void AudioDevice::NoteSilentPlay() {
  // Once Open has been called it has already logged its own outcome, so this line would only
  // repeat it.
  if (opened_ || saidSilent_) return;
  saidSilent_ = true;
  Log::Info("audio: no output device was opened; sounds play silently");
}

}  // namespace engine
