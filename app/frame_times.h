#pragma once
// The inspector's frame-time record: for each frame, the CPU time it took (from the end of the
// last buffer swap to the moment the frame was done, so waiting for the screen is left out) and
// how long the frame lasted on the clock. It keeps the frames of the last few seconds, in a
// buffer made once, so recording costs no allocation.
#include <cstddef>
#include <vector>

namespace app {

class FrameTimes {
 public:
  explicit FrameTimes(double keepSeconds = 5.0, size_t maxFrames = 2400);

  void Add(float cpuMs, double frameSeconds);

  size_t Count() const { return count_; }
  // The i-th kept frame's CPU milliseconds, oldest first.
  float CpuMs(size_t i) const { return frames_[(first_ + i) % frames_.size()].cpuMs; }
  float MaxCpuMs() const;
  float AverageCpuMs() const;
  // Seconds the kept frames span on the clock.
  double Span() const { return span_; }

 private:
  struct Frame {
    float cpuMs;
    double seconds;
  };
  std::vector<Frame> frames_;
  size_t first_ = 0, count_ = 0;
  double span_ = 0;
  double keepSeconds_;
};

}  // namespace app
