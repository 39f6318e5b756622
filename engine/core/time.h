#pragma once
// The clocks of one world. Game time runs at the time scale; real time does not. During the
// fixed physics steps DeltaTime() reports the fixed step, so a handler reads one value wherever
// it runs.
#include <cstdint>

namespace engine {

class Time {
 public:
  float DeltaTime() const { return inPhysicsStep_ ? fixedDeltaTime_ : deltaTime_; }
  float FrameDeltaTime() const { return deltaTime_; }
  float FixedDeltaTime() const { return fixedDeltaTime_; }
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  double GameTime() const { return inPhysicsStep_ ? fixedTime_ : gameTime_; }
  double UnscaledTime() const { return unscaledTime_; }
  float TimeScale() const { return timeScale_; }
  uint64_t FrameCount() const { return frameCount_; }
  bool InPhysicsStep() const { return inPhysicsStep_; }
  // Game time gathered towards the next fixed step after this frame's steps (0 up to the fixed
  // step): how far the frame is between two steps.
  double FixedStepRemainder() const { return accumulator_; }
  float MaximumDeltaTime() const { return maximumDeltaTime_; }

  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  void SetFixedDeltaTime(float step) { fixedDeltaTime_ = step > 1e-4f ? step : 1e-4f; }
  void SetMaximumDeltaTime(float seconds) { maximumDeltaTime_ = seconds; }

 private:
  friend class World;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float fixedDeltaTime_ = 0.02f;
  float timeScale_ = 1;
  float maximumDeltaTime_ = 0.25f;  // a stalled frame advances the game by at most this
  double gameTime_ = 0;
  double fixedTime_ = 0;
  double unscaledTime_ = 0;
  double accumulator_ = 0;
  uint64_t frameCount_ = 0;
  bool inPhysicsStep_ = false;
};

}  // namespace engine
