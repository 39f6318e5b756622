// The frame-time record keeps the frames of the last few seconds, oldest first.
#include "frame_times.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameTimes, KeepsTheLastSecondsOnly) {
  app::FrameTimes times(1.0);  // one second kept
  for (int i = 0; i < 10; ++i) times.Add(static_cast<float>(i), 0.25);
  // Four frames of 0.25 s cover the second; the six before them have gone.
  ASSERT_EQ(times.Count(), 4u);
  EXPECT_FLOAT_EQ(times.CpuMs(0), 6.0f);
  EXPECT_FLOAT_EQ(times.CpuMs(3), 9.0f);
  EXPECT_DOUBLE_EQ(times.Span(), 1.0);
  EXPECT_FLOAT_EQ(times.MaxCpuMs(), 9.0f);
  EXPECT_FLOAT_EQ(times.AverageCpuMs(), 7.5f);
}

TEST(FrameTimes, ALongFrameStaysAlone) {
  app::FrameTimes times(1.0);
  times.Add(2.0f, 0.1);
  times.Add(40.0f, 3.0);  // a hitch longer than the time kept
  ASSERT_EQ(times.Count(), 1u);
  EXPECT_FLOAT_EQ(times.CpuMs(0), 40.0f);
}

TEST(FrameTimes, AFullBufferDropsTheOldest) {
  app::FrameTimes times(100.0, 3);  // room for three frames
  for (int i = 1; i <= 5; ++i) times.Add(static_cast<float>(i), 0.01);
  ASSERT_EQ(times.Count(), 3u);
  EXPECT_FLOAT_EQ(times.CpuMs(0), 3.0f);
  EXPECT_NEAR(times.Span(), 0.03, 1e-12);
  EXPECT_FLOAT_EQ(app::FrameTimes().AverageCpuMs(), 0.0f);
}

}  // namespace
