// Ogg Vorbis through stb_vorbis, pulled a block at a time so the length limit holds before the
// memory is spent. The decoder's own memory is held to a limit too (vorbis_memory.h).
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <limits>

#include "audio/audio_clip.h"
#include "audio/vorbis_memory.h"

namespace engine {
namespace {

// Far more than the setup of any ordinary stream needs (a few hundred kilobytes).
constexpr size_t kDecoderMemoryBytes = 32 * 1024 * 1024;

}  // namespace

std::shared_ptr<AudioClip> DecodeOggVorbis(std::span<const uint8_t> bytes, std::string* error) {
  if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
    if (error) *error = "Ogg Vorbis: the file is larger than 2 GB";
    return nullptr;
  }
  // Every block the decoder takes is the scope's: a call ended at the limit leaves the decoder
  // as it was, and the scope frees it.
  vorbis_memory::Scope memory(kDecoderMemoryBytes);
  const std::string tooLarge = "Ogg Vorbis: the stream asks for more than " +
                               std::to_string(kDecoderMemoryBytes / (1024 * 1024)) + " MB to decode";
  int code = 0;
  stb_vorbis* vorbis = nullptr;
  if (!memory.Guarded([&] { vorbis = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &code, nullptr); })) {
    if (error) *error = tooLarge;
    return nullptr;
  }
  if (!vorbis) {
    if (error) *error = "Ogg Vorbis: cannot read the stream (stb_vorbis error " + std::to_string(code) + ")";
    return nullptr;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
  const int channels = info.channels >= 2 ? 2 : 1;
  const int rate = static_cast<int>(info.sample_rate);
  if (rate <= 0 || info.channels <= 0) {
    stb_vorbis_close(vorbis);
    if (error) *error = "Ogg Vorbis: the stream has no channels or no sample rate";
    return nullptr;
  }
  const size_t maxFrames = static_cast<size_t>(AudioClip::kMaxSeconds * rate);
  std::vector<int16_t> samples;
  constexpr int kBlockFrames = 4096;
  std::vector<short> block(static_cast<size_t>(kBlockFrames) * channels);
  for (;;) {
    int frames = 0;
    if (!memory.Guarded([&] {
          frames = stb_vorbis_get_samples_short_interleaved(vorbis, channels, block.data(), static_cast<int>(block.size()));
        })) {
      if (error) *error = tooLarge;
      return nullptr;
    }
    if (frames <= 0) break;
    samples.insert(samples.end(), block.begin(), block.begin() + static_cast<ptrdiff_t>(frames) * channels);
    if (samples.size() / channels > maxFrames) {
      stb_vorbis_close(vorbis);
      if (error) *error = "Ogg Vorbis: longer than " + std::to_string(static_cast<int>(AudioClip::kMaxSeconds)) + " seconds";
      return nullptr;
    }
  }
  const int failure = stb_vorbis_get_error(vorbis);
  stb_vorbis_close(vorbis);
  if (samples.empty() && failure != VORBIS__no_error) {
    if (error) *error = "Ogg Vorbis: cannot decode the stream (stb_vorbis error " + std::to_string(failure) + ")";
    return nullptr;
  }
  return std::make_shared<AudioClip>(std::move(samples), channels, rate);
}

}  // namespace engine
