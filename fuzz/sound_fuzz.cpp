// A sound file, decoded as the game decodes every sound asset (AudioClip::Decode tells the
// format by the content). Built twice, once per format the game reads (FUZZED_FORMAT "wav"
// through SDL, "ogg" through stb_vorbis), so that each target's corpus stays in its format.
// A decoded clip must be a sound the device can play; a refused file must say why.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "audio/audio_clip.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string name = "sounds/fuzzed." FUZZED_FORMAT;
  std::string error;
  const auto clip = engine::AudioClip::Decode(std::span<const uint8_t>(data, size), &error);
  if (!clip) {
    fuzz::Require(!error.empty(), name + ": refused without an error");
    return 0;
  }
  fuzz::Require(clip->Channels() == 1 || clip->Channels() == 2, name + ": neither mono nor stereo");
  fuzz::Require(clip->SampleRate() > 0, name + ": no sample rate");
  fuzz::Require(clip->Frames() > 0 && clip->Samples().size() == clip->Frames() * clip->Channels(),
                name + ": samples that do not make whole frames");
  fuzz::Require(clip->Seconds() <= engine::AudioClip::kMaxSeconds + 1.0, name + ": longer than the limit");
  return 0;
}
