// What comes out of the speakers, checked through OpenAL Soft's wave writer: a playing source
// is heard, the global pause makes the whole output silent (a source started meanwhile
// included), and clearing it brings the sound back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "audio/audio_device.h"
#include "audio/audio_source.h"
#include "audio_test_support.h"
#include "core/world.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using engine::AudioDevice;
using engine::AudioOutput;
using engine::AudioSource;

struct WaveFormat {
  int channels = 0, rate = 0, bits = 0;
  bool isFloat = false;
  size_t dataOffset = 0;
  int FrameBytes() const { return channels * bits / 8; }
};

// Reads the format and where the samples start; the writer fills in the sizes only at the end,
// so this works on a file still being written.
bool ReadFormat(const std::string& bytes, WaveFormat& f) {
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return false;
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    uint32_t size;
    std::memcpy(&size, bytes.data() + at + 4, 4);
    if (bytes.compare(at, 4, "fmt ") == 0 && at + 24 <= bytes.size()) {
      uint16_t tag, channels, bits;
      uint32_t rate;
      std::memcpy(&tag, bytes.data() + at + 8, 2);
      std::memcpy(&channels, bytes.data() + at + 10, 2);
      std::memcpy(&rate, bytes.data() + at + 12, 4);
      std::memcpy(&bits, bytes.data() + at + 22, 2);
      if (tag == 0xFFFE && at + 8 + 26 <= bytes.size()) {
        uint16_t sub;
        std::memcpy(&sub, bytes.data() + at + 8 + 24, 2);  // first two bytes of the subformat GUID
        tag = sub;
      }
      f.channels = channels;
      f.rate = static_cast<int>(rate);
      f.bits = bits;
      f.isFloat = tag == 3;
    } else if (bytes.compare(at, 4, "data") == 0) {
      f.dataOffset = at + 8;
      return f.channels > 0;
    }
    at += 8 + size + (size & 1);
  }
  return false;
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

double DataSeconds(const fs::path& file) {
  const std::string bytes = ReadAll(file);
  WaveFormat f;
  if (!ReadFormat(bytes, f)) return 0;
  return static_cast<double>(bytes.size() - f.dataOffset) / f.FrameBytes() / f.rate;
}

// Waits (bounded) until the writer has produced `seconds` more audio than it had.
bool WaitForMoreAudio(const fs::path& file, double seconds) {
  const double start = DataSeconds(file);
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (std::chrono::steady_clock::now() < deadline) {
    if (DataSeconds(file) >= start + seconds) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

// Peak level of each 10 ms of the file, 0..1.
std::vector<double> Envelope(const fs::path& file) {
  const std::string bytes = ReadAll(file);
  WaveFormat f;
  if (!ReadFormat(bytes, f)) return {};
  const size_t frames = (bytes.size() - f.dataOffset) / f.FrameBytes();
  const size_t window = static_cast<size_t>(f.rate / 100);
  std::vector<double> peaks;
  for (size_t start = 0; start + window <= frames; start += window) {
    double peak = 0;
    for (size_t i = start; i < start + window; ++i) {
      for (int c = 0; c < f.channels; ++c) {
        const char* p = bytes.data() + f.dataOffset + i * f.FrameBytes() + c * f.bits / 8;
        double v = 0;
        if (f.isFloat && f.bits == 32) {
          float x;
          std::memcpy(&x, p, 4);
          v = x;
        } else if (f.bits == 16) {
          int16_t x;
          std::memcpy(&x, p, 2);
          v = x / 32768.0;
        }
        peak = std::max(peak, std::fabs(v));
      }
    }
    peaks.push_back(peak);
  }
  return peaks;
}

TEST(WaveOutput, TheGlobalPauseSilencesTheOutputAndClearingItBringsTheSoundBack) {
  const fs::path wav = fs::path(testing::TempDir()) / ("scr-audio-out-" + std::to_string(::getpid()) + ".wav");
  fs::remove(wav);
  AudioDevice& device = AudioDevice::Get();
  ASSERT_TRUE(device.Open({AudioOutput::WaveFile, wav}));

  engine::World world;
  auto* music = world.CreateEntity("Music")->AddComponent<AudioSource>();
  music->SetClip(engine::AssetRef<engine::AudioClip>("test/tone", audio_test::ToneClip(1.0, 22050)));
  music->SetLoop(true);
  auto* lateComer = world.CreateEntity("Jingle")->AddComponent<AudioSource>();
  lateComer->SetClip(music->Clip());
  lateComer->SetLoop(true);

  music->Play();
  ASSERT_TRUE(WaitForMoreAudio(wav, 0.3));
  device.SetPaused(true);
  lateComer->Play();  // started during the pause: must not be heard either
  ASSERT_TRUE(WaitForMoreAudio(wav, 0.4));
  device.SetPaused(false);
  ASSERT_TRUE(WaitForMoreAudio(wav, 0.3));
  music->Stop();
  lateComer->Stop();
  device.Close();  // the writer completes the file

  const std::vector<double> peaks = Envelope(wav);
  ASSERT_GT(peaks.size(), 90u);
  auto loud = [](double p) { return p > 0.05; };
  auto silent = [](double p) { return p < 1e-4; };
  const auto firstLoud = std::find_if(peaks.begin(), peaks.end(), loud);
  ASSERT_NE(firstLoud, peaks.end()) << "the playing source was never heard";
  // After the first sound: the longest silence, which must be followed by sound again.
  auto bestStart = peaks.end();
  long best = 0;
  for (auto it = firstLoud; it != peaks.end();) {
    auto runEnd = std::find_if_not(it, peaks.end(), silent);
    if (runEnd - it > best) {
      best = runEnd - it;
      bestStart = it;
    }
    it = runEnd == it ? it + 1 : runEnd;
  }
  EXPECT_GE(best, 25) << "the pause did not silence the output for 0.25 s";
  ASSERT_NE(bestStart, peaks.end());
  EXPECT_NE(std::find_if(bestStart + best, peaks.end(), loud), peaks.end()) << "no sound after the pause was cleared";
  fs::remove(wav);
}

}  // namespace
