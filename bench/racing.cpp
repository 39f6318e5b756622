// Racing scenes, headless, on the racing test fixtures (tests/game/racers/fixtures): the user's
// racer and 15 rivals with 300 pieces lying about, and a stress scene of 63 rivals with 4,000
// pieces. Rivals drive from target to target over a shared arena, so they crash, throw pieces,
// collect them and evolve while the frames are measured. The piece pool is stocked beforehand,
// as a shipped level's pool list is sized for its peak, and the race runs 30 s before it is
// measured, so every list has grown to its peak; the pieces collected meanwhile are strewn
// again. Reports time and heap allocations per frame (SCRAPRUSH_TRACE_ALLOCATIONS=1 prints
// where each comes from), the pieces lying about when the measure starts and ends, and how
// many hits, throws, collections and vehicle switches happened in the measured frames.
#include <benchmark/benchmark.h>

#include "allocation_counter.h"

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
  app::RegisterModules();
  engine::AudioDevice::Get().Open(engine::AudioOutput::None);
  auto storage = engine::Storage::OpenInMemory();
  engine::Storage::SetCurrent(storage.get());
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
    for (auto _ : state) {
      world.Frame(dt);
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
  }
  engine::AudioDevice::Get().Close();
  engine::Storage::SetCurrent(nullptr);
}

void BM_RaceOf16With300Pieces(benchmark::State& state) { Race(state, "Race16", 300); }
void BM_RaceOf64With4000Pieces(benchmark::State& state) { Race(state, "Race64", 4000); }
BENCHMARK(BM_RaceOf16With300Pieces)->Unit(benchmark::kMicrosecond)->Iterations(1200);
BENCHMARK(BM_RaceOf64With4000Pieces)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
