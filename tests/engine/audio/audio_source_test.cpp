// Audio sources with no output device: the play state, position and the global pause follow
// the world's unscaled clock exactly as a device would play them, so these tests never need a
// sound card.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "audio/audio_components.h"
#include "audio/audio_device.h"
#include "audio/audio_source.h"
#include "audio_test_support.h"
#include "core/log.h"
#include "core/scene_manager.h"
#include "core/world.h"

namespace {

namespace fs = std::filesystem;
using engine::AssetRef;
using engine::AudioClip;
using engine::AudioDevice;
using engine::AudioOutput;
using engine::AudioSource;

// The clip is generated in memory and handed over together with a path, so tests built on it need
// no sound file.
AssetRef<AudioClip> Tone(double seconds) { return AssetRef<AudioClip>("test/tone", audio_test::ToneClip(seconds)); }

class SilentAudio : public testing::Test {
 protected:
  // The device is reached through one shared Get(), so a pause set by an earlier test would still
  // be in force here. Opening with no output and clearing the pause gives each test the same
  // start; the destructor clears it again, even after a failed ASSERT has left the test body
  // early.
  SilentAudio() {
    AudioDevice::Get().Open(AudioOutput::None);
    AudioDevice::Get().SetPaused(false);
  }
  ~SilentAudio() override { AudioDevice::Get().SetPaused(false); }

  AudioSource* NewSource(double seconds, const char* name = "Speaker") {
    auto* s = world.CreateEntity(name)->AddComponent<AudioSource>();
    s->SetClip(Tone(seconds));
    return s;
  }
  void Advance(double seconds, double step = 0.05) {
    // Repeatedly adding 0.05 gathers rounding error, and without the 1e-9 slack a sum landing just
    // under the target would run one frame too many. A duration that is not a multiple of the step
    // rounds up: 0.12 runs three frames, 0.15 in all.
    for (double t = 0; t < seconds - 1e-9; t += step) world.Frame(static_cast<float>(step));
  }

  engine::World world;
};

TEST_F(SilentAudio, PlaysOnTheUnscaledClockAndEndsWithTheClip) {
  AudioSource* s = NewSource(1.0);
  EXPECT_FALSE(s->IsPlaying());
  s->Play();
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_FALSE(s->IsHeld());
  Advance(0.25);
  EXPECT_NEAR(s->Position(), 0.25, 1e-6);
  world.time().SetTimeScale(0);  // a frozen game does not freeze its sounds
  Advance(0.5);
  EXPECT_NEAR(s->Position(), 0.75, 1e-6);
  // 0.75 + 0.3 passes the end at 1.0. An ended source reports position 0 rather than the clip's
  // length, hence the exact comparison below.
  Advance(0.3);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(s->Position(), 0);
}

// Position counts seconds of the clip, not of the clock: 0.25 at pitch 1 plus 0.25 at pitch 2 is
// 0.25 + 0.5 = 0.75. Applying the new pitch to all the elapsed time would give 1.0 instead.
TEST_F(SilentAudio, PitchSpeedsTheClipAndAChangeMidwayKeepsWhatWasPlayed) {
  AudioSource* s = NewSource(1.0);
  s->Play();
  Advance(0.25);
  s->SetPitch(2.0f);
  Advance(0.25);
  EXPECT_NEAR(s->Position(), 0.75, 1e-6);
  // Another 0.15 at pitch 2 adds 0.3, which reaches 1.05 and ends the clip.
  Advance(0.15);
  EXPECT_FALSE(s->IsPlaying());

  s->SetPitch(-3.0f);  // clamped to the slowest pitch, never backwards or stopped
  s->Play();
  Advance(1.0);
  EXPECT_NEAR(s->Position(), AudioSource::kMinPitch * 1.0, 1e-6);
}

TEST_F(SilentAudio, ALoopWrapsAndNeverEnds) {
  AudioSource* s = NewSource(1.0);
  s->SetLoop(true);
  s->Play();
  // Two whole passes of the one-second clip and half of a third, so the position wraps to 0.5.
  Advance(2.5);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_NEAR(s->Position(), 0.5, 1e-6);
  s->SetLoop(false);  // finishes the pass it is in
  // 0.5 + 0.45 = 0.95 is still inside the current pass; the 0.1 after it crosses the end, which
  // now stops the source.
  Advance(0.45);
  EXPECT_TRUE(s->IsPlaying());
  Advance(0.1);
  EXPECT_FALSE(s->IsPlaying());
}

// Play depends on the state it finds: a paused source resumes where it was, a playing one goes
// back to 0, and a stopped one starts from the beginning. The steps below go through all three in
// turn.
TEST_F(SilentAudio, PauseHoldsPlayResumesStopRewinds) {
  AudioSource* s = NewSource(1.0);
  s->Play();
  Advance(0.3);
  s->Pause();
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_TRUE(s->IsPaused());
  Advance(1.0);
  EXPECT_NEAR(s->Position(), 0.3, 1e-6);
  s->Play();  // resumes
  Advance(0.2);
  EXPECT_NEAR(s->Position(), 0.5, 1e-6);
  s->Play();  // restarts
  EXPECT_NEAR(s->Position(), 0.0, 1e-6);
  Advance(0.1);
  s->Stop();
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_FALSE(s->IsPaused());
  EXPECT_EQ(s->Position(), 0);
  s->Pause();  // pausing a stopped source does nothing
  EXPECT_FALSE(s->IsPaused());
  s->Play();
  Advance(0.1);
  EXPECT_NEAR(s->Position(), 0.1, 1e-6);
}

TEST_F(SilentAudio, ASourceWithoutAClipPlaysNothing) {
  // Created by hand because NewSource would give it a clip.
  auto* s = world.CreateEntity("Mute")->AddComponent<AudioSource>();
  s->Play();
  EXPECT_FALSE(s->IsPlaying());
  s->SetClip(Tone(1.0));
  s->Play();
  s->SetClip(Tone(2.0));  // a new clip stops the source
  EXPECT_FALSE(s->IsPlaying());
}

// The sources are put in different states before the pause is set. At that moment Playing,
// EndsSoon and StoppedMeanwhile stand at 0.25, while Paused stands at 0.1 under its own pause.
TEST_F(SilentAudio, TheGlobalPauseHoldsEverySourceAndReleasesThemTogether) {
  AudioDevice& device = AudioDevice::Get();
  AudioSource* playing = NewSource(1.0, "Playing");
  AudioSource* paused = NewSource(1.0, "Paused");
  AudioSource* endsSoon = NewSource(0.3, "EndsSoon");
  AudioSource* stoppedMeanwhile = NewSource(1.0, "StoppedMeanwhile");
  playing->Play();
  paused->Play();
  endsSoon->Play();
  stoppedMeanwhile->Play();
  Advance(0.1);
  paused->Pause();
  Advance(0.15);

  device.SetPaused(true);
  // The pause is a flag, not a count: the single SetPaused(false) further down has to release
  // everything despite the two calls here.
  device.SetPaused(true);  // setting it again changes nothing
  EXPECT_TRUE(device.IsPaused());
  // A held source still counts as playing, whereas one paused by its own Pause does not, and is
  // not reported as held either.
  EXPECT_TRUE(playing->IsPlaying());
  EXPECT_TRUE(playing->IsHeld());
  EXPECT_FALSE(paused->IsHeld());

  // Started while the pause is set: held at the beginning, as the sound list's play-on-start
  // loop is when the sound setting is off.
  AudioSource* startedMeanwhile = NewSource(1.0, "StartedMeanwhile");
  startedMeanwhile->SetLoop(true);
  startedMeanwhile->SetPlayOnStart(true);
  startedMeanwhile->Play();
  EXPECT_TRUE(startedMeanwhile->IsPlaying());
  EXPECT_TRUE(startedMeanwhile->IsHeld());

  // Long enough to carry every one-second clip past its end if the hold leaked. Stop still takes
  // effect during the hold, and the release must not revive that source.
  Advance(5.0);
  stoppedMeanwhile->Stop();
  EXPECT_NEAR(playing->Position(), 0.25, 1e-6);
  EXPECT_TRUE(endsSoon->IsPlaying()) << "a held clip cannot reach its end";
  EXPECT_EQ(startedMeanwhile->Position(), 0);

  device.SetPaused(false);
  Advance(0.1);
  EXPECT_FALSE(playing->IsHeld());
  EXPECT_NEAR(playing->Position(), 0.35, 1e-6);
  EXPECT_NEAR(startedMeanwhile->Position(), 0.1, 1e-6);
  EXPECT_NEAR(paused->Position(), 0.1, 1e-6);
  EXPECT_TRUE(paused->IsPaused()) << "its own pause outlasts the global one";
  EXPECT_FALSE(stoppedMeanwhile->IsPlaying());
  // EndsSoon had 0.05 left when the pause was set, so the 0.2 run since the release takes it past
  // its end.
  Advance(0.1);
  EXPECT_FALSE(endsSoon->IsPlaying());
}

TEST_F(SilentAudio, SeveralSourcesOnOneEntityAreIndependent) {
  engine::Entity* e = world.CreateEntity("Manager");
  std::vector<AudioSource*> added;
  for (double seconds : {1.0, 2.0, 3.0}) {
    added.push_back(e->AddComponent<AudioSource>());
    added.back()->SetClip(Tone(seconds));
  }
  std::vector<AudioSource*> found;
  // The components come back in the order they were added, which the scene test below also relies
  // on when it indexes its sources.
  e->FindComponents(found);
  EXPECT_EQ(found, added);
  added[1]->Play();
  // 1.5 lies beyond the first clip and inside the second, so the position below can only come from
  // the two-second clip.
  Advance(1.5);
  EXPECT_FALSE(added[0]->IsPlaying());
  EXPECT_TRUE(added[1]->IsPlaying());
  EXPECT_NEAR(added[1]->Position(), 1.5, 1e-6);
  EXPECT_FALSE(added[2]->IsPlaying());
  EXPECT_EQ(added[1]->Clip()->Seconds(), 2.0);
}

TEST_F(SilentAudio, OpeningWithNoOutputSaysSoOnceAndPlayingSaysNothing) {
  std::vector<std::string> lines;
  // The fixture has already opened the device before this sink is in place, so the one line
  // counted comes from the Open below. The sink holds a reference to the local vector, so it is
  // replaced before the ASSERT, which could otherwise return with the sink still pointing at a
  // dead object.
  auto previous = engine::Log::SetSink([&](engine::LogLevel, std::string_view m) { lines.emplace_back(m); });
  AudioDevice::Get().Open(AudioOutput::None);
  for (int i = 0; i < 3; ++i) NewSource(0.2)->Play();
  Advance(0.5);
  engine::Log::SetSink(previous);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("silent"), std::string::npos) << lines[0];
  EXPECT_FALSE(AudioDevice::Get().HasDevice());
}

class AudioSourceData : public SilentAudio {
 protected:
  AudioSourceData() {
    // Registered before a scene is loaded, so that the "AudioSource" type named in the JSON can be
    // resolved.
    engine::RegisterAudioComponents();
    // The process id keeps test processes running at the same time from sharing, or deleting, each
    // other's directory.
    root_ = fs::path(testing::TempDir()) / ("scr-audio-data-" + std::to_string(::getpid()));
    fs::create_directories(root_ / "sounds");
    fs::create_directories(root_ / "scenes");
    const auto wav = audio_test::SineWav(audio_test::WavEncoding::S16, 1, 8000, 1.0);
    // The temporary stream closes at the end of the statement, so the whole file is on disk before
    // a test loads it.
    std::ofstream(root_ / "sounds/hum.wav", std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), wav.size());
    world.assets().SetRoot(root_);
  }
  ~AudioSourceData() override { fs::remove_all(root_); }
  void WriteScene(const std::string& name, const std::string& json) { std::ofstream(root_ / "scenes" / (name + ".json")) << json; }
  fs::path root_;
};

// Nothing will hear them: a sound asset keeps its length, which playing needs, and not its samples.
TEST_F(AudioSourceData, WithNoOutputSoundsAreMeasuredNotDecoded) {
  engine::LoadErrors errors;
  auto hum = world.assets().Load<AudioClip>("sounds/hum.wav", errors);
  ASSERT_TRUE(hum) << errors.Format();
  EXPECT_FALSE(hum->HasSamples());
  // One second at 8000 Hz. That length is enough to keep the source playing at 0.9 and end it by
  // 1.1.
  EXPECT_EQ(hum->Frames(), 8000u);
  auto* s = world.CreateEntity("Speaker")->AddComponent<AudioSource>();
  s->SetClip(AssetRef<AudioClip>("sounds/hum.wav", hum));
  s->Play();
  Advance(0.9);
  EXPECT_TRUE(s->IsPlaying());
  Advance(0.2);
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceData, FieldsLoadAndPlayOnStartPlaysWheneverTheSourceBecomesActive) {
  WriteScene("Main", R"({"entities": [{"name": "Music", "components": [
    {"type": "AudioSource", "clip": "sounds/hum.wav", "volume": 0.5, "pitch": 2, "loop": true, "playOnStart": true},
    {"type": "AudioSource", "clip": "sounds/hum.wav"}]}]})");
  engine::LoadErrors errors;
  ASSERT_TRUE(world.scenes().LoadScene("Main", errors)) << errors.Format();
  engine::Entity* music = world.FindEntity("Music");
  ASSERT_TRUE(music);
  std::vector<AudioSource*> sources;
  music->FindComponents(sources);
  ASSERT_EQ(sources.size(), 2u);
  AudioSource* loud = sources[0];
  EXPECT_EQ(loud->Volume(), 0.5f);
  EXPECT_EQ(loud->Pitch(), 2.0f);
  EXPECT_TRUE(loud->Loop());
  EXPECT_EQ(loud->Clip().Path(), "sounds/hum.wav");
  // No Play was called: loading the scene started it through playOnStart.
  EXPECT_TRUE(loud->IsPlaying());
  // Defaults of a source with only a clip.
  EXPECT_EQ(sources[1]->Volume(), 1.0f);
  EXPECT_EQ(sources[1]->Pitch(), 1.0f);
  EXPECT_FALSE(sources[1]->Loop());
  EXPECT_FALSE(sources[1]->IsPlaying());

  Advance(0.2);
  // 0.2 on the clock at pitch 2 is 0.4 of the clip.
  EXPECT_NEAR(loud->Position(), 0.4, 1e-6);
  // Deactivating stops the source instead of pausing it, so activating the entity again starts
  // from 0 and not from 0.4.
  music->SetActive(false);
  EXPECT_FALSE(loud->IsPlaying());
  music->SetActive(true);
  EXPECT_TRUE(loud->IsPlaying());
  EXPECT_EQ(loud->Position(), 0);

  // A clone copies the settings, not the playback.
  sources[1]->Play();
  // The second source is playing when it is cloned and has no play-on-start, so a silent copy
  // shows that the playback stayed behind.
  engine::Entity* copy = world.Clone(*music);
  std::vector<AudioSource*> copied;
  copy->FindComponents(copied);
  ASSERT_EQ(copied.size(), 2u);
  EXPECT_TRUE(copied[0]->IsPlaying());  // by its own play-on-start
  EXPECT_FALSE(copied[1]->IsPlaying());
  EXPECT_EQ(copied[1]->Clip(), sources[1]->Clip());
}

TEST_F(AudioSourceData, ABadSoundReferenceIsALoadErrorNamingTheField) {
  WriteScene("Broken", R"({"entities": [{"name": "Music", "components": [
    {"type": "AudioSource", "clip": "sounds/none.ogg"}]}]})");
  engine::LoadErrors errors;
  // The load has to fail as a whole, and the report must name both the missing path and the field
  // holding it.
  EXPECT_FALSE(world.scenes().LoadScene("Broken", errors));
  const std::string report = errors.Format();
  EXPECT_NE(report.find("sounds/none.ogg"), std::string::npos) << report;
  EXPECT_NE(report.find("clip"), std::string::npos) << report;
}

}  // namespace
