#pragma once
// A sound as the game plays it: 16-bit PCM, mono or stereo, decoded once when its asset loads.
// WAV files go through SDL (any of its PCM, float or ADPCM encodings, converted to 16 bits);
// Ogg Vorbis files through stb_vorbis (more than two channels are mixed down to stereo). The
// format is told by the file's content, not its name. The device makes its playback buffer on
// first play and lets it go with the clip.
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
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // Null with `error` saying what is wrong when the bytes are not a usable sound.
  static std::shared_ptr<AudioClip> Decode(std::span<const uint8_t> bytes, std::string* error);

  int Channels() const { return channels_; }
  int SampleRate() const { return sampleRate_; }
  size_t Frames() const { return samples_.size() / static_cast<size_t>(channels_); }
  double Seconds() const { return static_cast<double>(Frames()) / sampleRate_; }
  const std::vector<int16_t>& Samples() const { return samples_; }

 private:
  friend class AudioDevice;
  std::vector<int16_t> samples_;
  int channels_;
  int sampleRate_;
  mutable unsigned buffer_ = 0;          // the device's buffer, made on first play
  mutable uint64_t bufferDevice_ = 0;    // which opening of the device made it
};

std::shared_ptr<AudioClip> DecodeWav(std::span<const uint8_t> bytes, std::string* error);
std::shared_ptr<AudioClip> DecodeOggVorbis(std::span<const uint8_t> bytes, std::string* error);

// Sounds as assets: "sounds/coin.ogg" in designer data.
template <>
struct AssetTraits<AudioClip> {
  static constexpr AssetKind kKind = AssetKind::Sound;
  static std::shared_ptr<AudioClip> Load(AssetDatabase& db, const std::string& path, LoadErrors& errors);
};

}  // namespace engine
