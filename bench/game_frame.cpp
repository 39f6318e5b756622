// The shipped game, headless, played by the built-in player through the widgets (menu, race
// screens, overlay, music, tweens, physics, navigation and every racer, gate and pickup of the
// shipped level):
// - BM_ShippedLevelSteadyFrame/N: ten seconds of the race on shipped level N (1-8) from its first second
//   (every racer, gate and pickup still live), the median time of a frame, the heap
//   allocations per frame, and the colliders, bodies and overlapping trigger pairs the physics
//   step walks;
// - BM_ShippedWholeRace/N: PLAY to the level's outcome, as fast as it runs; the figure is game
//   time over the CPU time it took ("times_real_time").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "allocation_counter.h"
#include "headless_runtime.h"

#include "audio/audio_device.h"
#include "autoplay.h"
#include "core/assets.h"
#include "core/scene_manager.h"
#include "core/world.h"
#include "game/flow/game_manager.h"
#include "input/input.h"
#include "level_choice.h"
#include "modules.h"
#include "physics/physics_world.h"
#include "render/camera.h"
#include "render/graphics.h"
#include "storage/storage.h"
#include "tween/tweens.h"
#include "ui/ui_system.h"
#include "window/display.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// The game as the executable runs it headless, with the built-in player at the controls.
struct ShippedGame {
  explicit ShippedGame(int level) {
    storage = bench::StartHeadlessRuntime();
    display = engine::OpenNullDisplay();
    world = std::make_unique<engine::World>();
    world->assets().SetRoot(SCRAPRUSH_ASSETS_DIR);
    engine::Tweens::Of(*world);
    ui = std::make_unique<engine::ui::UiSystem>(*world, input);
    ui->InstallRenderHook();
    std::string error;
    graphics = engine::Graphics::Create(*world, *display, &input, error);
    ui->InstallInputHook();
    graphics->SetCanvas(&ui->DrawList());
    // World-space canvases (bars over the racers, flags) laid out as the game does: the main
    // camera's matrices made once a layout pass, not for every corner projected.
    ui->SetWorldToScreen(
        [this](const glm::vec3& p, glm::vec3& screenAndDepth) {
          if (!cameraProjection) return false;
          screenAndDepth = cameraProjection->Project(p);
          return screenAndDepth.z > 0;
        },
        [this] {
          engine::Camera* camera = engine::Camera::Main(*world);
          cameraProjection.reset();
          if (camera) cameraProjection = camera->Projection();
        });
    engine::LoadErrors errors;
    if (!world->scenes().LoadScene("Main", errors)) {
      problem = errors.Format();
      return;
    }
    std::string warning;
    if (auto memory = app::SaveLevelChoice(level, *storage, warning)) {
      engine::Storage::SetCurrent(memory.get());
      storage = std::move(memory);
    }
    bot = std::make_unique<app::Autoplay>(*world, *ui);
  }
  ~ShippedGame() {
    bot.reset();
    graphics.reset();
    ui.reset();
    world.reset();
    engine::AudioDevice::Get().Close();
    engine::Storage::SetCurrent(nullptr);
  }
  GameStates State() const { return Managers::GameManager::Instance()->GameState(); }
  // Frames until the race runs (the bot taps play).
  bool StartRace() {
    for (int i = 0; i < 1200 && State() != GameStates::GAME; ++i) world->Frame(kDt);
    return State() == GameStates::GAME;
  }

  std::unique_ptr<engine::Storage> storage;
  std::unique_ptr<engine::Display> display;
  std::unique_ptr<engine::World> world;
  engine::Input input;
  std::unique_ptr<engine::ui::UiSystem> ui;
  std::unique_ptr<engine::Graphics> graphics;
  std::unique_ptr<app::Autoplay> bot;
  std::optional<engine::Camera::ScreenProjection> cameraProjection;
  std::string problem;
};

void BM_ShippedLevelSteadyFrame(benchmark::State& state) {
  ShippedGame game(static_cast<int>(state.range(0)));
  if (!game.problem.empty() || !game.StartRace()) {
    state.SkipWithError(game.problem.empty() ? "the race never started" : game.problem.c_str());
    return;
  }
  for (int i = 0; i < 60; ++i) game.world->Frame(kDt);  // the race screen's tweens settle
  std::vector<double> micros;
  micros.reserve(static_cast<size_t>(state.max_iterations));
  const uint64_t before = bench::Allocations();
  bench::TraceAllocations(true);
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    game.world->Frame(kDt);
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  bench::TraceAllocations(false);
  const double frames = static_cast<double>(micros.size());
  state.counters["allocations_per_frame"] = static_cast<double>(bench::Allocations() - before) / frames;
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["worst_us"] = micros.back();
  state.counters["in_race"] = game.State() == GameStates::GAME ? 1 : 0;
  // What the physics step walks every step, for reading its cost against.
  if (const engine::PhysicsWorld* physics = engine::PhysicsWorld::Find(*game.world)) {
    state.counters["colliders"] = static_cast<double>(physics->ColliderCount());
    state.counters["bodies"] = static_cast<double>(physics->BodyCount());
    state.counters["trigger_pairs"] = static_cast<double>(physics->TriggerPairCount());
  }
}
BENCHMARK(BM_ShippedLevelSteadyFrame)->DenseRange(1, 8)->Iterations(600)->Unit(benchmark::kMicrosecond);

void BM_ShippedWholeRace(benchmark::State& state) {
  double gameSeconds = 0;
  double cpuSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto game = std::make_unique<ShippedGame>(static_cast<int>(state.range(0)));
    if (!game->problem.empty() || !game->StartRace()) {
      state.SkipWithError("the race never started");
      return;
    }
    state.ResumeTiming();
    const double start = game->world->time().GameTime();
    const auto t0 = std::chrono::steady_clock::now();
    // Ten minutes of game time at most: a race that never ends shows as a missing outcome.
    for (int i = 0; i < 36000 && game->State() == GameStates::GAME; ++i) game->world->Frame(kDt);
    cpuSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    gameSeconds += game->world->time().GameTime() - start;
    state.counters["ended"] = game->State() != GameStates::GAME ? 1 : 0;
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
  state.counters["race_game_seconds"] = gameSeconds / static_cast<double>(state.iterations());
  state.counters["times_real_time"] = gameSeconds / cpuSeconds;
}
BENCHMARK(BM_ShippedWholeRace)->Arg(1)->Arg(2)->Arg(5)->Arg(8)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
