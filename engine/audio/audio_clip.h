#pragma once
// A sound as the game plays it: 16-bit PCM, mono or stereo, decoded once when its asset loads.
// WAV files go through SDL (any of its PCM, float or ADPCM encodings, converted to 16 bits);
// Ogg Vorbis files through stb_vorbis (more than two channels are mixed down to stereo). The
// format is told by the file's content, not its name. The device makes its playback buffer on
// first play and lets it go with the clip.
//
// With the device opened for no output (a headless run), nothing will ever hear a sound, so a
// sound asset is measured instead: the same checks and the same length (a source's play state
// runs on it), without samples. Such a clip stays silent if a device is opened later.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/assets.h"

namespace engine {

class AudioClip {
 public:
  // Longest sound accepted, so a damaged or hostile file cannot make decoding eat the memory.
  static constexpr double kMaxSeconds = 600.0;

  AudioClip(std::vector<int16_t> interleaved, int channels, int sampleRate);
  // A measured sound: its length, no samples.
  AudioClip(size_t frames, int channels, int sampleRate);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // Null with `error` saying what is wrong when the bytes are not a usable sound.
  static std::shared_ptr<AudioClip> Decode(std::span<const uint8_t> bytes, std::string* error);
  // The same checks and length as Decode, without keeping (for WAV, without converting) samples.
  static std::shared_ptr<AudioClip> Measure(std::span<const uint8_t> bytes, std::string* error);

  int Channels() const { return channels_; }
  int SampleRate() const { return sampleRate_; }
  size_t Frames() const { return frames_; }
  double Seconds() const { return static_cast<double>(Frames()) / sampleRate_; }
  const std::vector<int16_t>& Samples() const { return samples_; }
  bool HasSamples() const { return !samples_.empty(); }

 private:
  friend class AudioDevice;
  std::vector<int16_t> samples_;
  size_t frames_;
  int channels_;
  int sampleRate_;
  mutable unsigned buffer_ = 0;          // the device's buffer, made on first play
  mutable uint64_t bufferDevice_ = 0;    // which opening of the device made it
};

// With `keepSamples` false, the clip is measured: checked and sized, no samples kept.
std::shared_ptr<AudioClip> DecodeWav(std::span<const uint8_t> bytes, std::string* error, bool keepSamples = true);
std::shared_ptr<AudioClip> DecodeOggVorbis(std::span<const uint8_t> bytes, std::string* error);

// Sounds as assets: "sounds/coin.ogg" in designer data.
template <>
struct AssetTraits<AudioClip> {
  static constexpr AssetKind kKind = AssetKind::Sound;
  static std::shared_ptr<AudioClip> Load(AssetDatabase& db, const std::string& path, LoadErrors& errors);
};

}  // namespace engine
