#pragma once
// The clocks of one world. Game time runs at the time scale; real time does not. During the
// fixed physics steps DeltaTime() reports the fixed step, so a handler reads one value wherever
// it runs. A setter given a value that would break the clocks (no number, an endless or a
// negative one) logs an error and keeps the value it had.
#include <cstdint>
#include <string>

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

  // At least 0; 0 stops game time.
  void SetTimeScale(float scale);
  // Above 0; steps shorter than 0.0001 s are raised to it.
  void SetFixedDeltaTime(float step);
  // Above 0.
  void SetMaximumDeltaTime(float seconds);

 private:
  friend class World;
  // A float as a message shows it: "0.25", "nan", "-inf".
  static std::string Text(float value);
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float fixedDeltaTime_ = 0.02f;
  float timeScale_ = 1;
  // A stalled frame advances the game by at most this: in real time down to 15 frames a second,
  // and never more than 4 catch-up steps of 0.02 s after a hitch.
  float maximumDeltaTime_ = 1.0f / 15.0f;
  double gameTime_ = 0;
  double fixedTime_ = 0;
  double unscaledTime_ = 0;
  double accumulator_ = 0;
  uint64_t frameCount_ = 0;
  bool inPhysicsStep_ = false;
};

}  // namespace engine
