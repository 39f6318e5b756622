/*
 * Builds sounds in memory for tests, by two separate routes. SineWav makes a complete WAV file
 * image for code that reads files: it encodes the samples first, since the header needs their
 * total size, then writes the header and appends them. ToneClip skips the file format and gives
 * 16-bit mono samples straight to an engine clip. The functions keep no state and are inline, so
 * several test files can include them.
 */
#pragma once
// Sounds made on the spot for the audio tests: WAV files of a sine in any SDL-readable
// encoding, and clips straight from samples.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_clip.h"

namespace audio_test {

enum class WavEncoding { U8, S16, S24, S32, F32 };

// WAV stores numbers lowest byte first; shifting gives that order on any host. 8000 (0x1F40)
// becomes 40 1F 00 00.
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}

// A sine of `frequency` at `amplitude` (0..1); channel c > 0 carries the inverted sine.
inline std::vector<uint8_t> SineWav(WavEncoding encoding, int channels, int rate, double seconds,
                                    double frequency = 440, double amplitude = 0.5) {
  const int bits = encoding == WavEncoding::U8 ? 8 : encoding == WavEncoding::S16 ? 16 : encoding == WavEncoding::S24 ? 24 : 32;
  const int bytesPerSample = bits / 8;
  const auto frames = static_cast<uint32_t>(rate * seconds);
  std::vector<uint8_t> data;
  for (uint32_t i = 0; i < frames; ++i) {
    const double s = amplitude * std::sin(2 * M_PI * frequency * i / rate);
    for (int c = 0; c < channels; ++c) {
      const double v = c == 0 ? s : -s;
      switch (encoding) {
        // 8-bit WAV samples are unsigned with silence at 128, unlike the wider signed ones: 0.5
        // becomes 192 and -0.5 becomes 65.
        case WavEncoding::U8: data.push_back(static_cast<uint8_t>(std::lround(128 + v * 127))); break;
        case WavEncoding::S16: Put16(data, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767)))); break;
        case WavEncoding::S24: {
          const auto x = static_cast<int32_t>(std::lround(v * 8388607));
          for (int k = 0; k < 3; ++k) data.push_back(static_cast<uint8_t>(x >> (8 * k)));
          break;
        }
        case WavEncoding::S32: Put32(data, static_cast<uint32_t>(static_cast<int32_t>(std::lround(v * 2147483647.0)))); break;
        case WavEncoding::F32: {
          const float f = static_cast<float>(v);
          uint32_t u;
          // Copies the float's bit pattern; a cast would convert its value to an integer.
          std::memcpy(&u, &f, 4);
          Put32(data, u);
          break;
        }
      }
    }
  }
  std::vector<uint8_t> b = {'R', 'I', 'F', 'F'};
  // The size counts what follows this field: 4 for WAVE, 24 for the format chunk, 8 for the data
  // chunk's header, then the samples.
  Put32(b, static_cast<uint32_t>(36 + data.size()));
  for (char c : std::string("WAVEfmt ")) b.push_back(static_cast<uint8_t>(c));
  Put32(b, 16);
  Put16(b, encoding == WavEncoding::F32 ? 3 : 1);  // PCM or IEEE float
  Put16(b, static_cast<uint16_t>(channels));
  Put32(b, static_cast<uint32_t>(rate));
  Put32(b, static_cast<uint32_t>(rate * channels * bytesPerSample));
  Put16(b, static_cast<uint16_t>(channels * bytesPerSample));
  Put16(b, static_cast<uint16_t>(bits));
  for (char c : std::string("data")) b.push_back(static_cast<uint8_t>(c));
  Put32(b, static_cast<uint32_t>(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

// A clip of `seconds` of a loud square-ish tone, for play-state tests.
inline std::shared_ptr<engine::AudioClip> ToneClip(double seconds, int rate = 8000) {
  std::vector<int16_t> samples(static_cast<size_t>(seconds * rate));
  // The sign flips every 10 samples, so a period is 20 samples: 400 Hz at the default rate.
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 10) % 2 ? 12000 : -12000;
  return std::make_shared<engine::AudioClip>(std::move(samples), 1, rate);
}

}  // namespace audio_test
