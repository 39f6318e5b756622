// Starting routines in play allocates nothing: a racer knocked over starts its get-up routine,
// a brick its fall, at any moment of a race, and the first time that many run at once must not
// be the moment the runner grows. Its own executable, since the counting allocator replaces the
// global operator new.
#include <gtest/gtest.h>

#include "allocation_counter.h"
#include "core/routine.h"

using namespace engine;

namespace {

Routine GetUp(float seconds, int& done) {
  co_await WaitSeconds{seconds};
  ++done;
}

TEST(RoutineAllocations, NoneForAFreshRunnerUpToItsPreparedFrames) {
  RoutineRunner runner;
  int done = 0;
  constexpr int kAtOnce = static_cast<int>(RoutineRunner::kPreparedFramesPerClass);
  const uint64_t before = bench::Allocations();
  for (int i = 0; i < kAtOnce; ++i) runner.Start(nullptr, GetUp(0.1f * (i % 5 + 1), done));
  for (int frame = 1; frame <= 60; ++frame) runner.Step(frame / 60.0, frame / 60.0, static_cast<uint64_t>(frame));
  EXPECT_EQ(bench::Allocations() - before, 0u);
  EXPECT_EQ(done, kAtOnce);
  EXPECT_EQ(runner.RunningCount(), 0u);
}

}  // namespace
