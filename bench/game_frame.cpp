// The shipped game, headless: boots the main scene into the first level, presses play through
// the widgets, then measures frames of steady play (menu and race screens, overlay, music,
// tweens, physics and navigation of the placeholder level): time per frame and heap
// allocations per frame.
#include <benchmark/benchmark.h>

#include "allocation_counter.h"

#include "analytics/analytics.h"
#include "audio/audio_device.h"
#include "core/assets.h"
#include "autoplay.h"
#include "core/scene_manager.h"
#include "core/world.h"
#include "game/flow/game_manager.h"
#include "input/input.h"
#include "modules.h"
#include "render/graphics.h"
#include "storage/storage.h"
#include "tween/tweens.h"
#include "ui/ui_system.h"
#include "window/display.h"

namespace {

void BM_SteadyGameFrame(benchmark::State& state) {
  app::RegisterModules();
  engine::AudioDevice::Get().Open(engine::AudioOutput::None);
  auto storage = engine::Storage::OpenInMemory();
  engine::Storage::SetCurrent(storage.get());
  auto display = engine::OpenNullDisplay();
  {
    engine::World world;
    world.assets().SetRoot(SCRAPRUSH_ASSETS_DIR);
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
    app::Autoplay bot(world, ui);
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 600 && Managers::GameManager::Instance()->GameState() != GameStates::GAME; ++i) world.Frame(dt);
    for (int i = 0; i < 120; ++i) world.Frame(dt);  // the screens' tweens settle
    uint64_t frames = 0;
    const uint64_t before = bench::Allocations();
    for (auto _ : state) {
      world.Frame(dt);
      ++frames;
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames);
    state.counters["in_race"] = Managers::GameManager::Instance()->GameState() == GameStates::GAME ? 1 : 0;
  }
  engine::AudioDevice::Get().Close();
  engine::Storage::SetCurrent(nullptr);
}
BENCHMARK(BM_SteadyGameFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
