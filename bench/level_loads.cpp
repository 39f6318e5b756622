// Memory across level loads: the game boots into its first level as it ships, then loads its
// level scenes one after another, N loads in all, the way a later level replaces the one before
// (the main scene's managers and interface stay). Each load runs until the level has started and
// its navigation mesh is built, then a few frames of the level play.
//
//   BM_LevelLoads/N   counters: heap in use and resident set after the first round of levels
//                     (every level loaded once, so every asset a level names is in) and after
//                     all N loads, and how much each grew in between, in MB; the median and the
//                     slowest load's frames' time, in ms.
//
// A flat figure is what matters: memory that grows from one round of levels to the next is held
// by something a level leaves behind.
#include <benchmark/benchmark.h>

#include "headless_runtime.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/audio_device.h"
#include "core/assets.h"
#include "core/scene_manager.h"
#include "core/world.h"
#include "game/flow/game_manager.h"
#include "game/flow/scene_loader.h"
#include "modules.h"
#include "nav/navigation_world.h"
#include "storage/storage.h"
#include "tween/tweens.h"

namespace {
using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;

double HeapInUseMb() {
#if defined(__GLIBC__)
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
#else
  return 0;
#endif
}

double ResidentMb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Frames until the level named has replaced the one before, started and built its mesh; the
// frames' time in ms, or a negative figure when it never got there.
double LoadAndStart(World& world, const std::string& level, bool first) {
  const auto start = std::chrono::steady_clock::now();
  if (!first) world.scenes().LoadSceneAsync(level);
  for (int i = 0; i < 600; ++i) {
    world.Frame(kFrame);
    const NavigationWorld* nav = NavigationWorld::Find(world);
    const bool started = world.scenes().ActiveSceneName() == level && Managers::GameManager::Instance()->levelInfo;
    if (started && !Managers::SceneLoader::Instance()->IsLoading() && nav && !nav->Building() && nav->HasMesh()) {
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      for (int k = 0; k < 30; ++k) world.Frame(kFrame);  // a moment of the level, racers and all
      return ms;
    }
  }
  return -1;
}

void BM_LevelLoads(benchmark::State& state) {
  const int loads = static_cast<int>(state.range(0));
  const auto storage = bench::StartHeadlessRuntime();
  for (auto _ : state) {
    World world;
    std::string error;
    if (!bench::LoadMainScene(world, SCRAPRUSH_ASSETS_DIR, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    const std::vector<std::string> levels = Managers::SceneLoader::Instance()->GetAllScenes();
    std::vector<double> times;
    double heapRound = 0, residentRound = 0;
    for (int i = 0; i < loads; ++i) {
      const std::string& level = levels[static_cast<size_t>(i) % levels.size()];
      const double ms = LoadAndStart(world, level, i == 0);
      if (ms < 0) {
        state.SkipWithError(("level " + level + " never started").c_str());
        break;
      }
      times.push_back(ms);
      if (i + 1 == static_cast<int>(levels.size())) {
        heapRound = HeapInUseMb();
        residentRound = ResidentMb();
      }
    }
    if (times.size() != static_cast<size_t>(loads)) break;
    const double heapEnd = HeapInUseMb(), residentEnd = ResidentMb();
    std::sort(times.begin(), times.end());
    state.counters["heap_round_MB"] = heapRound;
    state.counters["heap_end_MB"] = heapEnd;
    state.counters["heap_growth_MB"] = heapEnd - heapRound;
    state.counters["rss_round_MB"] = residentRound;
    state.counters["rss_end_MB"] = residentEnd;
    state.counters["rss_growth_MB"] = residentEnd - residentRound;
    state.counters["median_load_ms"] = times[times.size() / 2];
    state.counters["slowest_load_ms"] = times.back();
  }
  Storage::SetCurrent(nullptr);
  AudioDevice::Get().Close();
}
// A round of levels is 8 loads: 16 is two rounds, 100 is the budget's figure.
BENCHMARK(BM_LevelLoads)->Arg(16)->Arg(100)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
