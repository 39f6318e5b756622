/*
 * Turns the bytes of a WAV or Ogg Vorbis file into a clip of interleaved 16-bit samples, or into
 * one that knows only its frames, channels and rate. Load reads the whole file, then calls Decode
 * if the audio device hears sounds and Measure if not. Both lead to DecodeOrMeasure, which picks
 * the decoder by the first bytes and not by the file name. A failure gives null and a reason,
 * which Load records with the path.
 */
#include "audio/audio_clip.h"

#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "audio/audio_device.h"

namespace engine {
namespace {

bool StartsWith(std::span<const uint8_t> bytes, size_t offset, const char* tag) {
  const size_t n = std::strlen(tag);
  return bytes.size() >= offset + n && std::memcmp(bytes.data() + offset, tag, n) == 0;
}

// Puts the bytes together lowest first, whatever the machine's own byte order: 24 08 00 00 in hex
// gives 2084. The caller makes sure that four bytes are there.
uint32_t Read32(std::span<const uint8_t> bytes, size_t offset) {
  return static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
         static_cast<uint32_t>(bytes[offset + 2]) << 16 | static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

// SDL allocates what a chunk's header says before it reads the chunk, so a few bytes claiming
// gigabytes would cost gigabytes. Every chunk must fit in the file.
bool ChunksFit(std::span<const uint8_t> bytes, std::string* error) {
  // The first chunk follows the 12 bytes of "RIFF", the size and "WAVE". Fewer than 8 bytes left
  // cannot hold a chunk header and end the walk.
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const uint32_t size = Read32(bytes, at + 4);
    const size_t after = bytes.size() - (at + 8);
    if (size > after) {
      if (error) {
        std::string id;
        for (size_t i = at; i < at + 4; ++i) id += (bytes[i] >= 0x20 && bytes[i] < 0x7f) ? static_cast<char>(bytes[i]) : '?';
        *error = "WAV: the \"" + id + "\" chunk says " + std::to_string(size) + " bytes, the file has " +
                 std::to_string(after) + " after it";
      }
      return false;
    }
    // A chunk at 12 with 5 bytes of data is followed by one pad byte, so the next starts at 12 + 8
    // + 5 + 1 = 26.
    at += 8 + static_cast<size_t>(size) + (size & 1);  // chunks start on even offsets
  }
  return true;
}

}  // namespace

// The frames are counted from samples_, as interleaved has already been moved from; samples_ must
// therefore be declared before frames_. Channels must not be 0.
AudioClip::AudioClip(std::vector<int16_t> interleaved, int channels, int sampleRate)
    : samples_(std::move(interleaved)),
      frames_(samples_.size() / static_cast<size_t>(channels)),
      channels_(channels),
      sampleRate_(sampleRate) {}

AudioClip::AudioClip(size_t frames, int channels, int sampleRate)
    : frames_(frames), channels_(channels), sampleRate_(sampleRate) {}

AudioClip::~AudioClip() { AudioDevice::Get().ReleaseBuffer(*this); }

namespace {
std::shared_ptr<AudioClip> DecodeOrMeasure(std::span<const uint8_t> bytes, std::string* error, bool keepSamples) {
  std::shared_ptr<AudioClip> clip;
  if (StartsWith(bytes, 0, "RIFF") && StartsWith(bytes, 8, "WAVE")) {
    clip = DecodeWav(bytes, error, keepSamples);
  } else if (StartsWith(bytes, 0, "OggS")) {
    // Its length is only known once every packet is decoded; the samples are let go after.
    clip = DecodeOggVorbis(bytes, error);
    if (clip && !keepSamples) clip = std::make_shared<AudioClip>(clip->Frames(), clip->Channels(), clip->SampleRate());
  } else {
    if (error) *error = "not a WAV or Ogg Vorbis file";
    return nullptr;
  }
  if (!clip) return nullptr;
  // Empty sounds of both formats are refused here, so a decoder may return a clip without frames.
  if (clip->Frames() == 0) {
    if (error) *error = "the sound holds no samples";
    return nullptr;
  }
  return clip;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Decode(std::span<const uint8_t> bytes, std::string* error) {
  return DecodeOrMeasure(bytes, error, true);
}

std::shared_ptr<AudioClip> AudioClip::Measure(std::span<const uint8_t> bytes, std::string* error) {
  return DecodeOrMeasure(bytes, error, false);
}

std::shared_ptr<AudioClip> DecodeWav(std::span<const uint8_t> bytes, std::string* error, bool keepSamples) {
  if (!ChunksFit(bytes, error)) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_AudioSpec wav{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  // The 1 makes SDL close the stream itself, on failure too, so no path here has to.
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &wav, &data, &length)) {
    if (error) *error = std::string("WAV: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> owned(data, &SDL_FreeWAV);
  const int channels = wav.channels >= 2 ? 2 : 1;
  if (length == 0 || !data) return std::make_shared<AudioClip>(std::vector<int16_t>{}, channels, wav.freq);
  // Bytes to seconds: 176400 bytes of 16-bit stereo at 44100 Hz are 176400 / 16 * 8 / 2 / 44100 =
  // 1 second. The rate is tested first because it is a divisor.
  if (wav.freq <= 0 || static_cast<double>(length) / SDL_AUDIO_BITSIZE(wav.format) * 8 / wav.channels / wav.freq >
                            AudioClip::kMaxSeconds) {
    if (error) *error = "WAV: longer than " + std::to_string(static_cast<int>(AudioClip::kMaxSeconds)) + " seconds";
    return nullptr;
  }
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_S16SYS, channels, wav.freq) < 0) {
    if (error) *error = std::string("WAV: cannot convert the samples: ") + SDL_GetError();
    return nullptr;
  }
  // Placed after the converter is built, so that a format SDL cannot convert fails when measuring
  // as well as when decoding.
  if (!keepSamples) {
    // The conversion keeps the rate, so the frames are those of the file.
    const size_t frameBytes = static_cast<size_t>(SDL_AUDIO_BITSIZE(wav.format) / 8) * wav.channels;
    return std::make_shared<AudioClip>(frameBytes ? length / frameBytes : 0, channels, wav.freq);
  }
  // SDL converts in place and the data may grow on the way, so the buffer has room for len_mult
  // times the input.
  std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
  std::memcpy(work.data(), data, length);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(length);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    if (error) *error = std::string("WAV: cannot convert the samples: ") + SDL_GetError();
    return nullptr;
  }
  // SDL sets len_cvt when it converts; without a conversion the length is that of the file's data.
  const size_t convertedBytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
  // Rounds down to whole frames: 10 bytes of stereo are 5 samples, of which 4 are kept.
  std::vector<int16_t> samples(convertedBytes / sizeof(int16_t) / channels * channels);
  if (!samples.empty()) std::memcpy(samples.data(), work.data(), samples.size() * sizeof(int16_t));
  return std::make_shared<AudioClip>(std::move(samples), channels, wav.freq);
}

std::shared_ptr<AudioClip> AssetTraits<AudioClip>::Load(AssetDatabase& db, const std::string& path,
                                                        LoadErrors& errors) {
  const std::filesystem::path full = db.Resolve(path, errors);
  if (full.empty()) return nullptr;
  LoadError e;
  e.file = path;
  std::ifstream in(full, std::ios::binary);
  if (!in) {
    e.message = "cannot open the sound file";
    errors.Add(e);
    return nullptr;
  }
  // In one read, at the size the file system gives.
  std::error_code sizeError;
  const uintmax_t size = std::filesystem::file_size(full, sizeError);
  std::vector<uint8_t> bytes;
  if (!sizeError && size < bytes.max_size()) {
    bytes.resize(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // A short read also counts as a failure, so a file cut off while being read is not decoded in
  // part.
  if (sizeError || !in || in.gcount() != static_cast<std::streamsize>(bytes.size())) {
    e.message = "cannot read the sound file";
    errors.Add(e);
    return nullptr;
  }
  std::string why;
  auto clip = AudioDevice::Get().HearsSounds() ? AudioClip::Decode(bytes, &why) : AudioClip::Measure(bytes, &why);
  if (!clip) {
    e.message = why;
    errors.Add(e);
  }
  return clip;
}

}  // namespace engine
