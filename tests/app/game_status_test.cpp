// What the inspector reads of the running game: nothing is made by reading, and the timers show
// what they have left.
#include "game_status.h"

#include <gtest/gtest.h>

#include "game/core/simple_timer.h"

namespace {

TEST(GameStatus, ReadingAnEmptyWorldMakesNoManagerOrRunner) {
  engine::World world;
  const app::GameStatus status = app::ReadGameStatus(world);
  EXPECT_FALSE(status.state);
  EXPECT_FALSE(status.level);
  EXPECT_FALSE(status.hasPoolsManager);
  ASSERT_EQ(status.timerRunners.size(), 2u);
  for (const app::TimerRunnerStatus& runner : status.timerRunners) EXPECT_FALSE(runner.exists) << runner.name;
  EXPECT_FALSE(Utilities::SimpleTimerRunner::Exists());
  EXPECT_FALSE(Utilities::SimpleTimerConstantRunner::Exists());
}

TEST(GameStatus, TimersShowTheirTimeLeftAndWhetherTheyWait) {
  engine::World world;
  auto timer = Utilities::SimpleTimer::Run(2.0f, [] {});
  auto runnerTimers = [&] { return app::ReadGameStatus(world).timerRunners.at(0); };
  app::TimerRunnerStatus runner = runnerTimers();
  EXPECT_EQ(runner.name, "SimpleTimerRunner");
  ASSERT_TRUE(runner.exists);
  ASSERT_EQ(runner.timers.size(), 1u);
  EXPECT_TRUE(runner.timers[0].waiting);  // joins at the runner's next step
  EXPECT_FLOAT_EQ(runner.timers[0].duration, 2.0f);

  for (int i = 0; i < 10; ++i) world.Frame(0.05f);
  timer->Pause();
  runner = runnerTimers();
  ASSERT_EQ(runner.timers.size(), 1u);
  EXPECT_FALSE(runner.timers[0].waiting);
  EXPECT_TRUE(runner.timers[0].stopped);
  EXPECT_NEAR(runner.timers[0].timeLeft, 1.5f, 1e-5f);
}

}  // namespace
