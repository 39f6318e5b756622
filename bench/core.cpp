// Runtime core figures: a frame of 10,000 updating components, loading a 1,000-entity scene,
// cloning a 100-entity template, and heap allocations per frame in a steady scene with running
// stepped routines and scheduled calls (tweens have their own benchmark).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>

#include "core/assets.h"
#include "core/component_type.h"
#include "core/scene_manager.h"
#include "core/world.h"

namespace {
std::atomic<uint64_t> g_allocations{0};
}  // namespace

// The counting allocator below pairs malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {
using namespace engine;

struct Mover : Component {
  float speed = 1;
  void OnUpdate() override {
    glm::vec3 p = transform().LocalPosition();
    p.x += speed * world().time().DeltaTime();
    transform().SetLocalPosition(p);
  }
  static void DeclareFields(FieldList<Mover>& f) { f.Add("speed", &Mover::speed, 1.0f); }
};

struct Busy : Component {
  int ticks = 0;
  Routine Loop() {
    for (;;) {
      ++ticks;
      co_await WaitSeconds{0.05f};
      co_await NextFrame{};
    }
  }
  void Tick() { ++ticks; }
  void Shot() {
    ++ticks;
    Schedule(&Busy::Shot, 0.1f);  // re-arms itself: steady churn of one-shot calls
  }
  void OnStart() override {
    StartRoutine(Loop());
    ScheduleRepeating(&Busy::Tick, 0.0f, 0.03f);
    Schedule(&Busy::Shot, 0.1f);
  }
};

void BM_Frame10000Updates(benchmark::State& state) {
  World w;
  for (int i = 0; i < 10000; ++i) w.CreateEntity("e")->AddComponent<Mover>();
  w.Frame(1 / 60.0f);
  for (auto _ : state) w.Frame(1 / 60.0f);
  state.counters["components"] = static_cast<double>(w.LiveCount(kMomentUpdate));
}
BENCHMARK(BM_Frame10000Updates)->Unit(benchmark::kMillisecond);

std::filesystem::path WriteFixture() {
  const auto root = std::filesystem::temp_directory_path() / "scraprush-bench-core";
  std::filesystem::create_directories(root / "scenes");
  std::filesystem::create_directories(root / "templates");
  {
    std::ofstream out(root / "scenes/Big.json");
    out << "{\"entities\": [";
    for (int i = 0; i < 100; ++i) {
      out << (i ? "," : "") << "{\"name\": \"Group" << i << "\", \"position\": [" << i << ", 0, 0], \"children\": [";
      for (int k = 0; k < 9; ++k) {
        out << (k ? "," : "") << "{\"name\": \"Item" << k
            << "\", \"rotation\": [0, 45, 0], \"components\": [{\"type\": \"Mover\", \"speed\": " << k << "}]}";
      }
      out << "]}";
    }
    out << "]}";
  }
  {
    std::ofstream out(root / "templates/hundred.json");
    out << "{\"name\": \"Root\", \"children\": [";
    for (int i = 0; i < 99; ++i) {
      out << (i ? "," : "") << "{\"name\": \"Part" << i << "\", \"components\": [{\"type\": \"Mover\"}]}";
    }
    out << "]}";
  }
  return root;
}

void BM_Load1000EntityScene(benchmark::State& state) {
  TypeRegistry::Global().Register<Mover>();
  const auto root = WriteFixture();
  World w;
  w.assets().SetRoot(root);
  LoadErrors errors;
  for (auto _ : state) {
    if (!w.scenes().LoadScene("Big", errors)) state.SkipWithError(errors.Format().c_str());
  }
  state.counters["entities"] = static_cast<double>(w.Roots(w.ActiveScene()).size() * 10);
}
BENCHMARK(BM_Load1000EntityScene)->Unit(benchmark::kMillisecond);

void BM_Clone100EntityTemplate(benchmark::State& state) {
  TypeRegistry::Global().Register<Mover>();
  const auto root = WriteFixture();
  World w;
  w.assets().SetRoot(root);
  LoadErrors errors;
  auto tmpl = w.assets().Load<EntityTemplate>("templates/hundred.json", errors);
  if (!tmpl) {
    state.SkipWithError(errors.Format().c_str());
    return;
  }
  std::vector<Entity*> clones;
  for (auto _ : state) {
    clones.push_back(w.Clone(*tmpl->Root()));
    if (clones.size() == 200) {
      state.PauseTiming();
      for (Entity* e : clones) w.DestroyImmediate(e);
      clones.clear();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_Clone100EntityTemplate)->Unit(benchmark::kMicrosecond);

void BM_SteadyFrameAllocations(benchmark::State& state) {
  World w;
  for (int i = 0; i < 500; ++i) w.CreateEntity("busy")->AddComponent<Busy>();
  for (int i = 0; i < 120; ++i) w.Frame(1 / 60.0f);  // reach the steady state
  uint64_t frames = 0;
  const uint64_t before = g_allocations.load();
  for (auto _ : state) {
    w.Frame(1 / 60.0f);
    ++frames;
  }
  const uint64_t allocations = g_allocations.load() - before;
  state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["routines"] = static_cast<double>(w.routines().RunningCount());
  state.counters["scheduled"] = static_cast<double>(w.scheduledCalls().PendingCount());
}
BENCHMARK(BM_SteadyFrameAllocations)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
