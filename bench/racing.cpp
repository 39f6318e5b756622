// Racing scenes, headless, on the racing test fixtures (tests/game/racers/fixtures):
// BM_Race/R/P is R racers (16: the user's and 15 rivals; 64: a stress scene of 63 rivals) with
// P pieces lying about, so the figures show how a frame's cost grows with racers and with
// pieces (compare median_frame_us across the rows). Rivals drive from target to target over a shared arena, so they crash, throw pieces,
// collect them and evolve while the frames are measured. The piece pool is stocked beforehand,
// as a shipped level's pool list is sized for its peak, and the race runs 30 s before it is
// measured, so every list has grown to its peak; the pieces collected meanwhile are strewn
// again. Reports time and heap allocations per frame (SCRAPRUSH_TRACE_ALLOCATIONS=1 prints
// where each comes from), the pieces lying about when the measure starts and ends, and how
// many hits, throws, collections and vehicle switches happened in the measured frames.
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "headless_runtime.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "audio/audio_device.h"
#include "core/random.h"
#include "core/scene_manager.h"
#include "core/world.h"
#include "game/collectables/collectable_car_piece.h"
#include "game/core/pools_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_info.h"
#include "game/flow/scene_loader.h"
#include "game/racers/player_base.h"
#include "game/rivals/player_spawner.h"
#include "input/input.h"
#include "modules.h"
#include "render/graphics.h"
#include "storage/storage.h"
#include "tween/tweens.h"
#include "ui/ui_system.h"
#include "window/display.h"

namespace {

using Collectables::CollectableCarPiece;

struct Tally {
  uint64_t hits = 0, throws = 0, collects = 0, evolutions = 0;
  void On(Players::PlayerBase&, const Players::RacerEvent& e) {
    switch (e.kind) {
      case Players::RacerEventKind::Hit: ++hits; break;
      case Players::RacerEventKind::Throw: ++throws; break;
      case Players::RacerEventKind::Collect: ++collects; break;
      case Players::RacerEventKind::VehicleOpened: ++evolutions; break;  // switches: evolutions and respawns
      default: break;
    }
  }
};

void Race(benchmark::State& state, const char* level, int pieces) {
  const auto storage = bench::StartHeadlessRuntime();
  auto display = engine::OpenNullDisplay();
  engine::Random::Seed(1);
  {
    engine::World world;
    world.assets().SetRoot(SCRAPRUSH_ASSETS_DIR "/../tests/game/racers/fixtures");
    engine::Tweens::Of(world);
    engine::Input input;
    engine::ui::UiSystem ui(world, input);
    ui.InstallRenderHook();
    std::string error;
    auto graphics = engine::Graphics::Create(world, *display, &input, error);
    ui.InstallInputHook();
    graphics->SetCanvas(&ui.DrawList());
    engine::LoadErrors errors;
    if (!world.scenes().LoadScene("Main", errors)) {
      state.SkipWithError(errors.Format().c_str());
      return;
    }
    Managers::SceneLoader::Instance()->SetAllScenes({level});
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 600 && !(Managers::GameManager::Instance()->levelInfo && world.scenes().ActiveSceneName() == level); ++i) {
      world.Frame(dt);
    }
    world.Frame(dt);
    LevelInfo* info = Managers::GameManager::Instance()->levelInfo.Get();
    if (!info || !info->PlayerSpawner) {
      state.SkipWithError("the level did not load");
      return;
    }
    // Stock the pool for the peak, then strew pieces nobody owns over the arena.
    auto pool = Structure::Pool_Spawner::PoolsManager::Instance()->GetMyPoolSimple<CollectableCarPiece>();
    std::vector<CollectableCarPiece*> stock;
    for (int i = 0; i < pieces + 2000; ++i) stock.push_back(pool.Pull());
    for (CollectableCarPiece* p : stock) pool.Push(p);
    auto strewUpTo = [&](int count) {
      for (int i = static_cast<int>(info->PiecesOut()); i < count; ++i) {
        CollectableCarPiece* p = pool.Pull();
        p->transform().SetPosition({engine::Random::Range(-45.0f, 45.0f), 0.3f, engine::Random::Range(-45.0f, 45.0f)});
        info->TrackPiece(*p);
      }
    };
    strewUpTo(pieces);
    Tally tally;
    for (Players::PlayerBase* racer : info->PlayerSpawner->SpawnedPlayers()) {
      racer->OnRacerEvent.Subscribe(
          engine::Delegate<void(Players::PlayerBase&, const Players::RacerEvent&)>::Bind<&Tally::On>(&tally));
    }
    Managers::GameManager::Instance()->SetState(GameStates::GAME);
    // Racers under way until every list has grown to the race's peak (crashes, knock-backs,
    // break-downs and respawns all seen); then the track gets its pieces back and they come to rest.
    for (int i = 0; i < 1800; ++i) world.Frame(dt);
    strewUpTo(pieces);
    for (int i = 0; i < 180; ++i) world.Frame(dt);  // landed and at rest (asleep) when not touched
    state.counters["pieces_at_start"] = static_cast<double>(info->PiecesOut());
    tally = {};
    uint64_t frames = 0;
    const uint64_t before = bench::Allocations();
    bench::TraceAllocations(true);
    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
      const auto t0 = std::chrono::steady_clock::now();
      world.Frame(dt);
      micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
      ++frames;
    }
    bench::TraceAllocations(false);
    const double n = static_cast<double>(frames);
    state.counters["allocations_per_frame"] = static_cast<double>(bench::Allocations() - before) / n;
    state.counters["hits"] = static_cast<double>(tally.hits);
    state.counters["throws"] = static_cast<double>(tally.throws);
    state.counters["collects"] = static_cast<double>(tally.collects);
    state.counters["switches"] = static_cast<double>(tally.evolutions);
    state.counters["pieces_at_end"] = static_cast<double>(info->PiecesOut());
    state.counters["frames"] = n;
    std::sort(micros.begin(), micros.end());
    state.counters["median_frame_us"] = micros.empty() ? 0 : micros[micros.size() / 2];
    state.counters["racers"] = static_cast<double>(info->PlayerSpawner->SpawnedPlayers().size());
  }
  engine::AudioDevice::Get().Close();
  engine::Storage::SetCurrent(nullptr);
}

// Arguments: racers (16 or 64, the scene that has them), pieces.
void BM_Race(benchmark::State& state) {
  const int racers = static_cast<int>(state.range(0));
  if (racers != 16 && racers != 64) {
    state.SkipWithError("racers must be 16 or 64 (the fixture scenes Race16 and Race64)");
    return;
  }
  Race(state, racers == 16 ? "Race16" : "Race64", static_cast<int>(state.range(1)));
}
BENCHMARK(BM_Race)
    ->ArgNames({"racers", "pieces"})
    ->Args({16, 300})
    ->Args({16, 1000})
    ->Args({16, 4000})
    ->Args({64, 300})
    ->Args({64, 4000})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
