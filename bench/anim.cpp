// Animation figures: 64 shipped riders (templates/rider.json, 12 animated bones each), every
// one of them cross-fading in every measured frame: each rider is knocked back (FallBack, which
// restarts itself) every sixth frame and the knock fades in over 0.1 s, so two clips are
// sampled and blended per rider per frame, and a fade is cut short now and then. Target: at most
// 0.1 ms per frame for the animation step in a release build, and no heap allocation.
//
//   BM_Step64CrossFadingRiders   the world's animations stepping once (what the frame pays)
//   BM_Frame64CrossFadingRiders  a whole headless frame of that world, for comparison
//   BM_Step64RidersInLoops       the same riders in their vehicle, walk and run loops, no fade
#include <benchmark/benchmark.h>

#include "allocation_counter.h"

#include <vector>

#include "anim/animation_controller.h"
#include "anim/animations.h"
#include "anim/register_animation.h"
#include "core/assets.h"
#include "core/log.h"
#include "core/world.h"
#include "render/graphics.h"

namespace {
using namespace engine;

constexpr int kRiders = 64;
constexpr float kFrame = 1 / 60.0f;
constexpr uint32_t kFallBack = AnimationController::ParameterId("FallBack");

struct Riders {
  World world;
  std::vector<AnimationController*> controllers;
  size_t bones = 0;
  uint64_t frame = 0;

  Riders() {
    RegisterAnimationComponents();
    RegisterRenderComponents();
    world.assets().SetRoot(SCRAPRUSH_ASSETS_DIR);
    LoadErrors errors;
    auto rider = world.assets().Load<EntityTemplate>("templates/rider.json", errors);
    if (!rider) {
      Log::Error(errors.Format());
      return;
    }
    for (int i = 0; i < kRiders; ++i) {
      Entity* e = world.Clone(*rider->Root());
      e->transform().SetPosition({(i % 8) * 1.5f, 0, (i / 8) * 1.5f});
      controllers.push_back(e->FindComponent<AnimationController>());
    }
    bones = controllers.front()->Graph()->Bones().size();
  }
  // Every rider is knocked back again every sixth frame, a sixth of them each frame.
  void Knock() {
    for (size_t i = frame % 6; i < controllers.size(); i += 6) controllers[i]->SetTrigger(kFallBack);
    ++frame;
  }
};

template <class Body>
void Measure(benchmark::State& state, Riders& riders, Body&& body) {
  for (int i = 0; i < 120; ++i) body();  // past the first fades and any first-use growth
  uint64_t iterations = 0, fading = 0;
  const uint64_t before = bench::Allocations();
  for (auto _ : state) {
    body();
    ++iterations;
    for (AnimationController* c : riders.controllers) fading += c->InCrossFade();
  }
  state.counters["allocations_per_frame"] =
      static_cast<double>(bench::Allocations() - before) / static_cast<double>(iterations);
  state.counters["fading_share"] =
      static_cast<double>(fading) / static_cast<double>(iterations * riders.controllers.size());
  state.counters["riders"] = static_cast<double>(riders.controllers.size());
  state.counters["bones_each"] = static_cast<double>(riders.bones);
}

void BM_Step64CrossFadingRiders(benchmark::State& state) {
  Riders riders;
  Animations& animations = Animations::Of(riders.world);
  Measure(state, riders, [&] {
    riders.Knock();
    animations.Step(kFrame);
  });
}
BENCHMARK(BM_Step64CrossFadingRiders)->Unit(benchmark::kMicrosecond);

void BM_Frame64CrossFadingRiders(benchmark::State& state) {
  Riders riders;
  Measure(state, riders, [&] {
    riders.Knock();
    riders.world.Frame(kFrame);
  });
}
BENCHMARK(BM_Frame64CrossFadingRiders)->Unit(benchmark::kMicrosecond);

void BM_Step64RidersInLoops(benchmark::State& state) {
  Riders riders;
  const char* poses[] = {"OnSkateboard", "OnBicycle", "OnBike", "Walk", "Run"};
  for (size_t i = 0; i < riders.controllers.size(); ++i) riders.controllers[i]->SetBool(poses[i % 5], true);
  Animations& animations = Animations::Of(riders.world);
  Measure(state, riders, [&] { animations.Step(kFrame); });
}
BENCHMARK(BM_Step64RidersInLoops)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
