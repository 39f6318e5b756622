// Runtime core figures: a frame of 10,000 updating components, loading a 1,000-entity scene,
// cloning a 100-entity template, heap allocations per frame in a steady scene with running
// stepped routines, scheduled calls and tweens, and parsing the shipped designer data (every
// JSON file under assets/) with nlohmann's parser and with the game's reader.
#include <benchmark/benchmark.h>

#include "allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>

#include "core/assets.h"
#include "core/json_reader.h"
#include "core/component_type.h"
#include "core/scene_manager.h"
#include "core/world.h"
#include "tween/tweens.h"


namespace {
using namespace engine;

// Cheapest useful per-frame work: each update reads the local position, shifts x by speed times
// the frame time and writes it back. At speed 3 and a 1/60 s frame that is 0.05 units.
struct Mover : Component {
  float speed = 1;
  void OnUpdate() override {
    glm::vec3 p = transform().LocalPosition();
    p.x += speed * world().time().DeltaTime();
    transform().SetLocalPosition(p);
  }
  // The name must match the "speed" key WriteFixture puts in the scene; the template's parts leave
  // the key out.
  static void DeclareFields(FieldList<Mover>& f) { f.Add("speed", &Mover::speed, 1.0f); }
};

// OnStart sets going a routine, a repeating call, a call that re-arms itself and a chain of
// tweens, all sharing ticks, so no kind of work runs dry while frames are measured.
struct Busy : Component {
  int ticks = 0;
  // Never returns, so the routine stays alive for the whole run; each round suspends twice, once
  // on a timer and once until the next frame.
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
  // The target height follows the parity of ticks, which the other callbacks keep changing: 7 aims
  // at 1, 8 aims at 0, and two tweens in a row may share a target. The completion callback holds a
  // bare this, so the component has to be alive when the tween ends.
  void Bounce() {
    // A tween that ends and makes the next one: steady churn of tween records.
    engine::Tweens::Of(world()).LocalMoveY(transform(), ticks % 2 ? 1.0f : 0.0f, 0.25f).OnComplete([this] { Bounce(); });
  }
  void OnStart() override {
    StartRoutine(Loop());
    ScheduleRepeating(&Busy::Tick, 0.0f, 0.03f);
    Schedule(&Busy::Shot, 0.1f);
    Bounce();
    engine::Tweens::Of(world()).Turn(transform(), {0, 360, 0}, 2.0f).SetLoops(-1);
  }
};

void BM_Frame10000Updates(benchmark::State& state) {
  World w;
  for (int i = 0; i < 10000; ++i) w.CreateEntity("e")->AddComponent<Mover>();
  // One untimed frame first, so that work done only on the first frame stays out of the figure.
  w.Frame(1 / 60.0f);
  for (auto _ : state) w.Frame(1 / 60.0f);
  state.counters["components"] = static_cast<double>(w.LiveCount(kMomentUpdate));
}
BENCHMARK(BM_Frame10000Updates)->Unit(benchmark::kMillisecond);

// Writes both input files and returns their root. The scene has 100 groups of one parent and nine
// items, 1,000 entities; the template has a root and 99 parts, 100 entities. Each call overwrites
// the files with the same content.
std::filesystem::path WriteFixture() {
  const auto root = std::filesystem::temp_directory_path() / "scraprush-bench-core";
  std::filesystem::create_directories(root / "scenes");
  std::filesystem::create_directories(root / "templates");
  {
    // The enclosing block closes the stream, so the text is flushed to disk before a caller loads
    // it.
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
  // Registered before loading because the scene file names the type; each benchmark does this
  // itself, so either can run alone under a filter.
  TypeRegistry::Global().Register<Mover>();
  const auto root = WriteFixture();
  World w;
  w.assets().SetRoot(root);
  LoadErrors errors;
  for (auto _ : state) {
    if (!w.scenes().LoadScene("Big", errors)) state.SkipWithError(errors.Format().c_str());
  }
  // Only roots are counted, and each stands for itself and its nine items: 100 roots give 1,000.
  // Changing the group size in WriteFixture means changing this factor.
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
    // Leaves before the loop, which would otherwise dereference an empty template.
    return;
  }
  std::vector<Entity*> clones;
  for (auto _ : state) {
    clones.push_back(w.Clone(*tmpl->Root()));
    // Clones are destroyed in batches of 200 with the clock stopped, so the figure covers cloning
    // alone while the world never holds more than 20,000 cloned entities. Pausing has a cost of
    // its own, which batching spreads thin. A last partial batch goes with the world.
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
  // 120 frames are two seconds of game time, enough for several rounds of the 0.25 s tweens and
  // the 0.1 s calls.
  for (int i = 0; i < 120; ++i) w.Frame(1 / 60.0f);  // reach the steady state
  uint64_t frames = 0;
  const uint64_t before = bench::Allocations();
  for (auto _ : state) {
    w.Frame(1 / 60.0f);
    ++frames;
  }
  // Taken before the counters are filled in, since storing those allocates too and the count
  // covers the whole process.
  const uint64_t allocations = bench::Allocations() - before;
  state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["routines"] = static_cast<double>(w.routines().RunningCount());
  state.counters["scheduled"] = static_cast<double>(w.scheduledCalls().PendingCount());
  state.counters["tweens"] = static_cast<double>(engine::Tweens::Of(w).ActiveCount());
}
BENCHMARK(BM_SteadyFrameAllocations)->Unit(benchmark::kMillisecond);

// Every shipped JSON file's text, read once.
const std::vector<std::string>& ShippedJsonTexts() {
  // Filled on the first call, which comes before the timed loop, and shared by both argument runs,
  // so disk reads stay out of the timings. A missing assets folder makes the directory iterator
  // throw.
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SCRAPRUSH_ASSETS_DIR)) {
      if (entry.path().extension() != ".json") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return out;
  }();
  return texts;
}

// Argument 0: nlohmann's Json::parse; 1: ParseJson, as the asset database reads.
void BM_ParseShippedJson(benchmark::State& state) {
  const std::vector<std::string>& texts = ShippedJsonTexts();
  size_t bytes = 0;
  for (const std::string& t : texts) bytes += t.size();
  const bool ours = state.range(0) == 1;
  for (auto _ : state) {
    // Without DoNotOptimize the unused parse results could let the compiler drop work being
    // measured.
    for (const std::string& t : texts) benchmark::DoNotOptimize(ours ? ParseJson(t) : Json::parse(t));
  }
  // bytes covers one pass over the files, so it is scaled by the passes made: 2,000,000 bytes over
  // 50 iterations report 100,000,000.
  state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
  state.counters["files"] = static_cast<double>(texts.size());
  state.SetLabel(ours ? "ParseJson" : "nlohmann Json::parse");
}
BENCHMARK(BM_ParseShippedJson)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
