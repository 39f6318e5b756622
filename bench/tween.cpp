// Tween figures: one step of 10,000 running tweens (plain values, and transforms of four kinds),
// and heap allocations per frame in steady play, both with long-running tweens only and with
// tweens being made and finishing every frame. A counting operator new tallies allocations.
#include <benchmark/benchmark.h>

#include "allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "core/world.h"
#include "tween/tweens.h"


namespace {
using namespace engine;

constexpr int kTweens = 10000;
constexpr float kFrame = 1 / 60.0f;

// Runs the timed loop and reports allocations per iteration next to the time.
template <class Body>
void Measure(benchmark::State& state, Body&& body) {
  uint64_t iterations = 0;
  const uint64_t before = bench::Allocations();
  for (auto _ : state) {
    body();
    ++iterations;
  }
  const uint64_t allocations = bench::Allocations() - before;
  state.counters["allocations_per_step"] =
      static_cast<double>(allocations) / static_cast<double>(iterations);
}

void BM_Step10000FloatTweens(benchmark::State& state) {
  Tweens tweens(kTweens);
  std::vector<float> values(kTweens, 0);
  for (int i = 0; i < kTweens; ++i) {
    float* v = &values[i];
    tweens.To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.0f + i, 0.5f + i * 1e-4f)
        .SetEase(EaseType::OutBack)
        .SetLoops(-1, LoopType::Yoyo);
  }
  tweens.Step(kFrame);
  Measure(state, [&] { tweens.Step(kFrame); });
  benchmark::DoNotOptimize(values.data());
  state.counters["tweens"] = static_cast<double>(tweens.ActiveCount());
}
BENCHMARK(BM_Step10000FloatTweens)->Unit(benchmark::kMicrosecond);

// Four kinds mixed: world X, local position, uniform scale and endless turns, on root entities
// and on children of a turned parent (the world-space ones pay for the parent chain).
void MakeTransformTweens(World& w, Tweens& tweens) {
  Entity* parent = w.CreateEntity("parent");
  parent->transform().SetEulerAngles({0, 30, 0});
  for (int i = 0; i < kTweens; ++i) {
    Entity* e = w.CreateEntity("e", ((i / 4) & 1) ? parent : nullptr);  // half of each kind
    Transform& t = e->transform();
    const float d = 0.5f + (i % 100) * 0.01f;
    switch (i % 4) {
      case 0: tweens.MoveX(t, 5, d).SetLoops(-1, LoopType::Yoyo); break;
      case 1: tweens.LocalMove(t, {1, 2, 3}, d).SetLoops(-1, LoopType::Yoyo); break;
      case 2: tweens.Scale(t, 2.0f, d).SetEase(EaseType::OutBack).SetLoops(-1, LoopType::Yoyo); break;
      case 3: tweens.Turn(t, {0, 360, 0}, d).SetEase(EaseType::Linear).SetLoops(-1, LoopType::Incremental); break;
    }
  }
}

void BM_Step10000TransformTweens(benchmark::State& state) {
  World w;
  Tweens& tweens = Tweens::Of(w);
  tweens.Reserve(kTweens);
  MakeTransformTweens(w, tweens);
  tweens.Step(kFrame);
  Measure(state, [&] { tweens.Step(kFrame); });
  state.counters["tweens"] = static_cast<double>(tweens.ActiveCount());
}
BENCHMARK(BM_Step10000TransformTweens)->Unit(benchmark::kMicrosecond);

// Whole frames of a world whose only work is 10,000 running transform tweens.
void BM_SteadyFrameWithRunningTweens(benchmark::State& state) {
  World w;
  Tweens& tweens = Tweens::Of(w);
  tweens.Reserve(kTweens);
  MakeTransformTweens(w, tweens);
  for (int i = 0; i < 120; ++i) w.Frame(kFrame);
  Measure(state, [&] { w.Frame(kFrame); });
  state.counters["tweens"] = static_cast<double>(tweens.ActiveCount());
}
BENCHMARK(BM_SteadyFrameWithRunningTweens)->Unit(benchmark::kMicrosecond);

// Steady churn: every frame some tweens finish (running their callbacks) and new ones are made
// in their completion callbacks and by game code, the way pickups and screens use them.
struct Popper : Component {
  int pops = 0;
  void OnUpdate() override {
    if (world().time().FrameCount() % 3 != 0) return;
    Tweens::Of(world())
        .Scale(transform(), 1.2f, 0.1f)
        .SetEase(EaseType::OutBack)
        .OnComplete([this] {
          ++pops;
          Tweens::Of(world()).Scale(transform(), 1.0f, 0.1f);
        });
  }
};

void BM_SteadyFrameWithTweenChurn(benchmark::State& state) {
  World w;
  Tweens& tweens = Tweens::Of(w);
  MakeTransformTweens(w, tweens);
  for (int i = 0; i < 300; ++i) w.CreateEntity("popper")->AddComponent<Popper>();
  for (int i = 0; i < 120; ++i) w.Frame(kFrame);  // the pool reaches its working size
  Measure(state, [&] { w.Frame(kFrame); });
  state.counters["tweens"] = static_cast<double>(tweens.ActiveCount());
}
BENCHMARK(BM_SteadyFrameWithTweenChurn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
