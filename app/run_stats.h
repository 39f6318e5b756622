#pragma once
// --stats: the figures of one run, for a person to check the speed and memory budgets on their
// own machine. Printed on standard error when the run ends, one line per figure:
//
//   stats: frames: 1801
//   stats: median frame: 0.152 ms
//   stats: worst frame: 9.81 ms (frame 3, during a level load)
//   stats: most draw calls in a frame: 23 (frame 412: 6 shadow, 12 scene, 5 UI)
//   stats: most draw calls at a race's end: 20 (frame 1790: 3 shadow, 16 scene, 1 UI)
//   stats: heap allocations per steady frame: 1.39 (over 1620 frames)
//   stats: level load: 21.4 ms (Level1, 9 frames, worst frame 9.81 ms)
//   stats: start-up to an interactive menu: 64.2 ms
//   stats: peak memory: 38.2 MB
//
// Frame times are the main thread's CPU time in World::Frame: waiting (for the display, for
// the GPU) is not in them, and they do not depend on the frame rate asked for. A level load is
// every frame from the one in which the scene loader starts loading a level up to the one in
// which the level's navigation mesh is built (a stage a frame after the level starts); its time
// is the sum of those frames. Steady frames are the others, once a second of frames has passed after
// start-up, after each load and after each change of the game's state (menu, race, a race's end):
// what a change brings up once (the podium, the result screen and its texts, the analytics
// event of a race's end) is not a steady frame's cost. A frame in which the state changed is
// left out as well, though its allocations were traced as it ran. The median is read off a histogram of 10-microsecond bins,
// so collecting it takes a fixed few kilobytes and allocates nothing in play. Start-up counts
// from before main() to the end of the first frame in which a tap on the menu's play button
// would press it. A race's end is every frame shown in the level-complete or game-over state
// (the podium, confetti and result screen). Peak memory is the resident set's high-water mark. With
// SCRAPRUSH_TRACE_ALLOCATIONS=1, each allocation in a steady frame prints its call stack
// (heap_counter.h).
#include <array>
#include <cstdint>
#include <string>

namespace engine {
struct RenderStats;
class World;
class Graphics;
namespace ui {
class UiSystem;
}
}  // namespace engine

namespace app {

class RunStats {
 public:
  RunStats(engine::World& world, engine::ui::UiSystem& ui, const engine::Graphics& graphics);
  RunStats(const RunStats&) = delete;
  RunStats& operator=(const RunStats&) = delete;

  // Around each World::Frame.
  void BeforeFrame();
  void AfterFrame();

  // The lines above, each ending in a newline.
  std::string Report() const;

  // What the report is made of, for tests.
  struct Load {
    std::string scene;
    double seconds = 0;
    int frames = 0;
    double worstFrame = 0;
  };
  uint64_t Frames() const { return frames_; }
  double MedianFrameSeconds() const;
  double WorstFrameSeconds() const { return worst_; }
  int MostDrawCalls() const { return most_.calls; }
  double AllocationsPerSteadyFrame() const;
  const Load& SlowestLoad() const { return slowest_; }
  int Loads() const { return loads_; }
  double StartupSeconds() const { return startup_; }  // negative: the menu never became interactive

 private:
  static constexpr double kBinSeconds = 10e-6;
  static constexpr size_t kBins = 10'000;  // up to 100 ms; slower frames go in the last bin
  static constexpr int kSettleFrames = 60;

  bool LevelLoading() const;
  bool MenuInteractive() const;

  engine::World& world_;
  engine::ui::UiSystem& ui_;
  const engine::Graphics& graphics_;

  std::array<uint32_t, kBins> histogram_{};
  uint64_t frames_ = 0;
  double worst_ = 0;
  uint64_t worstFrame_ = 0;
  bool worstInLoad_ = false;
  struct DrawCallPeak {
    int calls = 0, shadow = 0, canvas = 0;
    uint64_t frame = 0;
  };
  static void Keep(DrawCallPeak& peak, const engine::RenderStats& render, uint64_t frame);
  static std::string Describe(const DrawCallPeak& peak);
  DrawCallPeak most_, mostAtRaceEnd_;

  double frameStart_ = 0;
  uint64_t allocationsAtStart_ = 0;
  bool loadingAtStart_ = false;

  uint64_t steadyFrames_ = 0, steadyAllocations_ = 0;
  int settle_ = kSettleFrames;
  int gameState_ = -1;  // the game manager's state after the last frame; -1 without one

  bool inLoad_ = false;
  Load current_, slowest_;
  int loads_ = 0;
  double startup_ = -1;
};

// Seconds of CPU time the calling thread has used.
double ThreadCpuSeconds();
// The resident set's high-water mark in bytes; 0 where it cannot be read.
uint64_t PeakMemoryBytes();

}  // namespace app
