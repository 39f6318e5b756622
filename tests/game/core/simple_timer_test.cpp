/*
 * Steps a World in fixed frames and counts how often timer callbacks fire. A timer is ticked by a
 * runner, either the scene's own or one that survives scene loads, and leaves it at its end unless
 * told to restart or stay. Checks fall a frame or so either side of the target time, so rounding
 * cannot decide them.
 */
#include <gtest/gtest.h>

#include "core/log.h"
#include "core/scene_manager.h"
#include "game/core/simple_timer.h"

using namespace engine;
using Utilities::SimpleTimer;

namespace {

class Timers : public ::testing::Test {
 protected:
  void Run(float seconds, float frame = 0.05f) {
    // The small tolerance absorbs float drift in t, so Run(1) makes 20 frames of 0.05 and not 21.
    for (float t = 0; t < seconds - 1e-4f; t += frame) w.Frame(frame);
  }
  World w;
  int ended = 0;
};

TEST_F(Timers, CreatedButNotStartedNeverEnds) {
  auto t = SimpleTimer::Create(1, [&] { ++ended; });
  Run(2);
  EXPECT_EQ(ended, 0);
}

TEST_F(Timers, RunEndsOnceThenGoesWithItsBeforeDestroyAction) {
  int destroyed = 0;
  auto t = SimpleTimer::Run(1, [&] { ++ended; });
  t->OnBeforeDestroy([&] { ++destroyed; });
  Run(0.95f);
  EXPECT_EQ(ended, 0);
  Run(0.1f);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(t->IsRegistered());
  Run(2);
  EXPECT_EQ(ended, 1);
}

TEST_F(Timers, AutoRestartPauseAndKeptAfterEnd) {
  auto repeating = SimpleTimer::Run(1, [&] { ++ended; });
  repeating->SetAutoRestart(true);
  // Makes 61 frames, 3.05 s: the third end falls inside, the fourth does not.
  Run(3.02f);
  EXPECT_EQ(ended, 3);
  repeating->Stop();

  int kept = 0;
  auto idle = SimpleTimer::Run(0.5f, [&] { ++kept; });
  // Without this the timer would be unregistered at its end, as in the test above.
  idle->SetDoNotDestroyOnEnd(true);
  Run(1);
  EXPECT_EQ(kept, 1);
  EXPECT_TRUE(idle->IsRegistered());
  idle->Restart();
  Run(0.55f);
  EXPECT_EQ(kept, 2);

  int paused = 0;
  auto p = SimpleTimer::Run(1, [&] { ++paused; });
  Run(0.7f);
  p->Pause();
  Run(2);
  EXPECT_NEAR(p->TimeLeft(), 0.3f, 1e-3f);
  // Resumes with the 0.3 s left; starting over would need a full second, more than the 0.35 s run
  // below.
  p->Start();
  Run(0.25f);
  EXPECT_EQ(paused, 0);
  Run(0.1f);
  EXPECT_EQ(paused, 1);
}

TEST_F(Timers, NonPositiveTimeIsRefused) {
  std::vector<std::string> lines;
  auto previous = Log::SetSink([&](LogLevel, std::string_view m) { lines.emplace_back(m); });
  EXPECT_EQ(SimpleTimer::Create(0, [] {}), nullptr);
  EXPECT_EQ(SimpleTimer::Run(-1, [] {}), nullptr);
  Log::SetSink(previous);
  EXPECT_EQ(lines, (std::vector<std::string>(2, "Target time sıfırdan büyük olmalıdır.")));
}

// Moved to the scene-surviving runner in the frame it was made, a timer is ticked by that
// runner alone: it ends after its full time, not at twice the rate.
TEST_F(Timers, MovedInTheSameFrameIsTickedByOneRunnerOnly) {
  auto t = SimpleTimer::Run(0.5f, [&] { ++ended; });
  t->SetConstantOnScenes(true);
  // Ticked by two runners, the timer would have counted 0.6 s here and already ended.
  Run(0.3f);
  EXPECT_EQ(ended, 0);
  Run(0.25f);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(Utilities::SimpleTimerRunner::Instance()->ActiveCount(), 0u);
}

TEST_F(Timers, SceneSurvivingRunnerOutlivesASceneLoad) {
  auto local = SimpleTimer::Run(0.5f, [&] { ++ended; });
  // Adds 10 where the other adds 1, so the total shows which timer fired.
  auto kept = SimpleTimer::Run(0.5f, [&] { ended += 10; });
  w.Frame(0.05f);
  kept->SetConstantOnScenes(true);
  // Replace the scene: the per-scene runner goes with it, the other one stays.
  const SceneId old = w.ActiveScene();
  const SceneId next = w.CreateScene("Next", false);
  // The new scene becomes the active one before the old is destroyed, so the world has an active
  // scene throughout.
  w.SetActiveScene(next);
  w.DestroyScene(old);
  w.ActivateScene(next);
  Run(1);
  EXPECT_EQ(ended, 10);
  local->Stop();  // its runner is gone: stopping is still safe
}

}  // namespace
