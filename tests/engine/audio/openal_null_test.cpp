// Audio sources on a real OpenAL device with no sound card: OpenAL Soft's null backend mixes
// in real time, so positions move with the wall clock while the world's clock stands still.
// Each wait below polls with a generous deadline; nothing asserts on how fast anything is.
#include <AL/alc.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "audio/audio_device.h"
#include "audio/audio_source.h"
#include "audio_test_support.h"
#include "core/world.h"

namespace {

using namespace std::chrono_literals;
using engine::AssetRef;
using engine::AudioClip;
using engine::AudioDevice;
using engine::AudioOutput;
using engine::AudioSource;

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = 5000ms) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(5ms);
  }
  return condition();
}

// Runs `read` with OpenAL Soft's mixer stopped, so several positions are read at one instant
// however the test thread is scheduled.
void WithMixerStopped(const std::function<void()>& read) {
  using PauseFn = void(ALC_APIENTRY*)(ALCdevice*);
  ALCdevice* device = alcGetContextsDevice(alcGetCurrentContext());
  auto pause = reinterpret_cast<PauseFn>(alcGetProcAddress(device, "alcDevicePauseSOFT"));
  auto resume = reinterpret_cast<PauseFn>(alcGetProcAddress(device, "alcDeviceResumeSOFT"));
  ASSERT_TRUE(pause && resume);
  pause(device);
  read();
  resume(device);
}

class OpenAlNull : public testing::Test {
 protected:
  static void SetUpTestSuite() { AudioDevice::Get().Open(AudioOutput::OpenALNull); }
  static void TearDownTestSuite() { AudioDevice::Get().Close(); }
  void SetUp() override {
    ASSERT_TRUE(AudioDevice::Get().HasDevice()) << "OpenAL Soft's null backend did not open";
    AudioDevice::Get().SetPaused(false);
  }
  void TearDown() override { AudioDevice::Get().SetPaused(false); }

  AudioSource* NewSource(double seconds, bool loop) {
    auto* s = world.CreateEntity("Speaker")->AddComponent<AudioSource>();
    s->SetClip(AssetRef<AudioClip>("test/tone", audio_test::ToneClip(seconds, 22050)));
    s->SetLoop(loop);
    return s;
  }

  engine::World world;  // never stepped: only the device moves the sources
};

TEST_F(OpenAlNull, TheDeviceMovesASourceAndEndsAShortClip) {
  EXPECT_FALSE(AudioDevice::Get().DeviceName().empty());
  AudioSource* looping = NewSource(0.5, true);
  AudioSource* shortClip = NewSource(0.1, false);
  looping->Play();
  shortClip->Play();
  EXPECT_TRUE(looping->IsPlaying());
  EXPECT_TRUE(WaitFor([&] { return looping->Position() > 0.05; }));
  EXPECT_TRUE(WaitFor([&] { return !shortClip->IsPlaying(); }));
  EXPECT_EQ(shortClip->Position(), 0);
  EXPECT_TRUE(looping->IsPlaying());
}

TEST_F(OpenAlNull, PauseKeepsTheOffsetAndPlayResumesFromIt) {
  AudioSource* s = NewSource(2.0, false);
  s->Play();
  ASSERT_TRUE(WaitFor([&] { return s->Position() > 0.1; }));
  s->Pause();
  const double held = s->Position();
  std::this_thread::sleep_for(150ms);
  EXPECT_EQ(s->Position(), held);
  EXPECT_TRUE(s->IsPaused());
  s->Play();
  EXPECT_GE(s->Position(), held - 0.01) << "resumed, not restarted";
  EXPECT_TRUE(WaitFor([&] { return s->Position() > held + 0.05; }));
  s->Stop();
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(s->Position(), 0);
}

TEST_F(OpenAlNull, TheGlobalPauseFreezesEverySourceAndReleasesThemInOneMix) {
  AudioDevice& device = AudioDevice::Get();
  AudioSource* a = NewSource(3.0, true);
  AudioSource* b = NewSource(3.0, true);
  a->Play();
  b->Play();
  ASSERT_TRUE(WaitFor([&] { return a->Position() > 0.05 && b->Position() > 0.05; }));

  device.SetPaused(true);
  const double heldA = a->Position();
  const double heldB = b->Position();
  AudioSource* c = NewSource(3.0, true);
  c->Play();  // starts held, at its beginning
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(a->Position(), heldA);
  EXPECT_EQ(b->Position(), heldB);
  EXPECT_EQ(c->Position(), 0);
  EXPECT_TRUE(a->IsHeld());
  EXPECT_TRUE(c->IsHeld());
  EXPECT_TRUE(c->IsPlaying());

  device.SetPaused(false);
  ASSERT_TRUE(WaitFor([&] { return c->Position() > 0.1; }));
  // Released together, all three have moved on by the same amount of mixing.
  double movedA = 0, movedB = 0, movedC = 0;
  WithMixerStopped([&] {
    movedA = a->Position() - heldA;
    movedB = b->Position() - heldB;
    movedC = c->Position();
  });
  EXPECT_NEAR(movedA, movedC, 0.01);
  EXPECT_NEAR(movedB, movedC, 0.01);
  EXPECT_FALSE(a->IsHeld());
}

TEST_F(OpenAlNull, ClosingTheDeviceCarriesOnSilentlyAndReopeningPicksUpTheSources) {
  AudioDevice& device = AudioDevice::Get();
  AudioSource* s = NewSource(10.0, false);
  s->Play();
  ASSERT_TRUE(WaitFor([&] { return s->Position() > 0.05; }));
  device.Close();
  EXPECT_FALSE(device.HasDevice());
  EXPECT_TRUE(s->IsPlaying());
  const double atClose = s->Position();
  world.Frame(0.5f);  // now the world's clock drives it
  EXPECT_NEAR(s->Position(), atClose + 0.5, 1e-6);

  ASSERT_TRUE(device.Open(AudioOutput::OpenALNull));
  const double atOpen = s->Position();
  EXPECT_GE(atOpen, atClose + 0.5 - 0.01) << "it carries on, not from the start";
  EXPECT_LT(atOpen, atClose + 0.5 + 2.0);
  EXPECT_TRUE(WaitFor([&] { return s->Position() > atOpen + 0.05; }));  // and the device again
}

}  // namespace
