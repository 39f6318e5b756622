#include "frame_times.h"

#include <algorithm>

namespace app {

FrameTimes::FrameTimes(double keepSeconds, size_t maxFrames)
    : frames_(std::max<size_t>(maxFrames, 1)), keepSeconds_(keepSeconds) {}

void FrameTimes::Add(float cpuMs, double frameSeconds) {
  if (count_ == frames_.size()) {  // full: the oldest makes room
    span_ -= frames_[first_].seconds;
    first_ = (first_ + 1) % frames_.size();
    --count_;
  }
  frames_[(first_ + count_) % frames_.size()] = {cpuMs, frameSeconds};
  ++count_;
  span_ += frameSeconds;
  // Older frames go once the rest still covers the time kept; the newest always stays.
  while (count_ > 1 && span_ - frames_[first_].seconds >= keepSeconds_) {
    span_ -= frames_[first_].seconds;
    first_ = (first_ + 1) % frames_.size();
    --count_;
  }
}

float FrameTimes::MaxCpuMs() const {
  float most = 0;
  for (size_t i = 0; i < count_; ++i) most = std::max(most, CpuMs(i));
  return most;
}

float FrameTimes::AverageCpuMs() const {
  if (count_ == 0) return 0;
  double sum = 0;
  for (size_t i = 0; i < count_; ++i) sum += CpuMs(i);
  return static_cast<float>(sum / static_cast<double>(count_));
}

}  // namespace app
