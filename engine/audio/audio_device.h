#pragma once
// The audio output: one OpenAL device and context per process, the global pause, and the
// registry of audio sources the pause acts on.
//
// Outputs:
//   System      the platform's default device (on Linux PulseAudio or ALSA)
//   OpenALNull  OpenAL Soft's "null" backend: real OpenAL sources and mixing, no sound card
//   WaveFile    OpenAL Soft's wave writer: the mix goes to a WAV file, to check what was heard
//   None        no OpenAL at all (headless runs, and tests of play state)
// With no device (None, or a machine without sound) the game runs silent with one log line,
// and every source keeps its state (playing, paused, position) on its world's unscaled clock,
// so headless runs and tests see the states a real device would give.
//
// OpenAL Soft reads its backend choice from the environment once per process, at its first
// use: the first Open of System, OpenALNull or WaveFile decides for the whole process.
// The device is never destroyed with the process's statics; the application calls Close().
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

typedef struct ALCdevice_struct ALCdevice;
typedef struct ALCcontext_struct ALCcontext;

namespace engine {

class AudioSource;
class AudioClip;

enum class AudioOutput { System, OpenALNull, WaveFile, None };

struct AudioOutputOptions {
  AudioOutput output = AudioOutput::System;
  std::filesystem::path waveFile;  // for WaveFile
};

class AudioDevice {
 public:
  static AudioDevice& Get();

  // Closes any open device first. True with a device; false when the game runs silent.
  bool Open(const AudioOutputOptions& options);
  bool Open(AudioOutput output) { return Open(AudioOutputOptions{output, {}}); }
  // Sources keep their state and carry on silently; buffers are let go.
  void Close();
  bool HasDevice() const { return device_ != nullptr; }
  // False once opened for no output: nothing will hear a sound, so sounds are not decoded.
  bool HearsSounds() const { return !noOutput_; }
  const std::string& DeviceName() const { return deviceName_; }

  // The global pause: while set every source is paused, and a source started meanwhile starts
  // paused; clearing it resumes them all in one call, so they restart in the same mix.
  void SetPaused(bool paused);
  bool IsPaused() const { return paused_; }

  size_t SourceCount() const { return sources_.size(); }

 private:
  friend class AudioSource;
  friend class AudioClip;
  AudioDevice() = default;

  void Register(AudioSource* source);
  void Unregister(AudioSource* source);
  // The clip's buffer on this device, made on first use; 0 without a device.
  unsigned BufferFor(const AudioClip& clip);
  void ReleaseBuffer(const AudioClip& clip);
  // A new OpenAL source, or 0 without a device or past the device's limit.
  unsigned NewSource();
  void DeleteSource(unsigned source);
  // Without a device ever opened, the first play says once that the game is silent.
  void NoteSilentPlay();

  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  std::string deviceName_;
  uint64_t generation_ = 0;  // counts openings, so a buffer of an earlier device is never reused
  bool paused_ = false;
  bool opened_ = false;      // Open was called at least once
  bool noOutput_ = false;    // the last Open asked for no output
  bool saidSilent_ = false;
  bool saidNoSources_ = false;
  std::vector<AudioSource*> sources_;
  std::vector<const AudioClip*> buffered_;
};

}  // namespace engine
