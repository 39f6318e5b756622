// Boot: the command line turned into a running game.
//
// First the checks that refuse what the run could only crash on (exit status 1, with the errors
// on standard error): the assets folder and the project settings. Then windowed and headless
// runs make the same world: storage in the data directory, the analytics client, the display (a
// window or the null display), the audio output (silent headless), graphics, the UI system, then
// the main scene "Main" (or --scene), built once and refused before it runs when it lacks a
// manager the game reaches (start_scene_check.h). The frame loop runs until the window closes,
// --max-seconds of game time pass, a screenshot is written, or a level scene fails to load (exit
// status 1); with --stats, the run's figures go to standard error then (run_stats.h). A
// file-system exception from anywhere below ends the run with a message and status 1.
#include "boot.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <thread>

#include "analytics/analytics.h"
#include "audio/audio_device.h"
#include "autoplay.h"
#include "bake_navmesh_command.h"
#include "chaos_input.h"
#include "check_command.h"
#include "core/assets.h"
#include "core/log.h"
#include "core/random.h"
#include "core/scene_manager.h"
#include "core/world.h"
#include "debug_view.h"
#include "fields_command.h"
#include "file_system_errors.h"
#include "hot_reload.h"
#include "game/core/global_consts.h"
#include "game/flow/game_manager.h"
#include "game/flow/game_trace.h"
#include "game/flow/scene_loader.h"
#include "input/input.h"
#include "inspector.h"
#include "level_choice.h"
#include "modules.h"
#include "project_settings_check.h"
#include "sim_command.h"
#include "render/camera.h"
#include "render/graphics.h"
#include "run_stats.h"
#include "start_scene_check.h"
#include "storage/data_dir.h"
#include "storage/storage.h"
#include "tween/tweens.h"
#include "ui/ui_system.h"
#include "window/display.h"
#include "window_options.h"

namespace app {
namespace {

// With `clock`, the line starts with its game time in seconds, to the millisecond.
void PrintTrace(const std::string& line, const engine::World* clock = nullptr) {
  if (clock) std::printf("%.3f ", clock->time().GameTime());
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

int Play(const Options& o) {
  // Storage and analytics live in the data directory.
  const engine::DataDirResult dataDir = engine::ResolveDataDir(o.dataDir);
  if (!dataDir.Ok()) {
    std::fprintf(stderr, "scraprush: %s\n", dataDir.error.c_str());
    return 1;
  }
  std::unique_ptr<engine::Storage> storage = engine::Storage::Open(dataDir.path);
  engine::Storage::SetCurrent(storage.get());
  // Said whether or not the game has switched its log off: progress that cannot be saved matters.
  storage->SetWarningSink([](const std::string& warning) { std::fprintf(stderr, "scraprush: warning: %s\n", warning.c_str()); });
  // In a read-only folder the store's warning says it all; analytics only counts its events.
  engine::Analytics::Global().SetDirectory(dataDir.writable ? dataDir.path : std::filesystem::path());

  // The window first: the sound card's probe takes a moment, and a person sees the game meanwhile.
  std::string error;
  std::unique_ptr<engine::Display> display;
  if (o.headless) {
    display = engine::OpenNullDisplay();
  } else {
    display = engine::OpenWindowDisplay(GameWindowOptions(o), error);
    if (!display) {
      std::fprintf(stderr, "scraprush: %s\n", error.c_str());
      return 1;
    }
  }
  engine::AudioDevice::Get().Open(o.headless ? engine::AudioOutput::None : engine::AudioOutput::System);

  int status = 0;
  {
    engine::World world;
    world.assets().SetRoot(o.assetsDir);
    // A headless frame is the game time asked for, however long: chosen, not a stall.
    if (o.headless && o.frameSeconds > world.time().MaximumDeltaTime()) world.time().SetMaximumDeltaTime(o.frameSeconds);
    engine::Tweens::Of(world);  // made before any hook runs, so its hook keeps its place
    engine::Input input;
    // The UI builds its draw list before the renderer draws, and routes pointers after the
    // display has fed the frame's events.
    engine::ui::UiSystem ui(world, input);
    ui.InstallRenderHook();
    DebugView debugView(world, input);  // F3: navigation mesh and paths; before Graphics draws
    auto graphics = engine::Graphics::Create(world, *display, &input, error);
    if (!graphics) {
      std::fprintf(stderr, "scraprush: %s\n", error.c_str());
      return 1;
    }
    ui.InstallInputHook();
    // The main camera's matrices are worked out once a layout pass, not for every corner of
    // every world-space canvas (they were a sixth of a headless race's time).
    std::optional<engine::Camera::ScreenProjection> cameraProjection;
    ui.SetWorldToScreen(
        [&cameraProjection](const glm::vec3& p, glm::vec3& screenAndDepth) {
          if (!cameraProjection) return false;
          screenAndDepth = cameraProjection->Project(p);
          return screenAndDepth.z > 0;
        },
        [&world, &cameraProjection] {
          engine::Camera* camera = engine::Camera::Main(world);
          cameraProjection.reset();
          if (camera) cameraProjection = camera->Projection();
        });
    graphics->SetCanvas(&ui.DrawList());
    // F1: the developers' inspector over the window; none headless or in a build without it.
    error.clear();
    std::unique_ptr<Inspector> inspector = Inspector::Open(world, *display, error);
    if (!inspector && !error.empty()) std::fprintf(stderr, "scraprush: warning: %s\n", error.c_str());

    bool stop = false;
    // --races N: the run ends with the frame in which the Nth race ended. With --stats it runs
    // on while the race's end comes up (podium, confetti, the result screen and its tweens), so
    // that the figures cover those frames too.
    constexpr double kEndScreenSeconds = 3.0;
    int racesEnded = 0;
    double stopAt = -1;
    const auto raceEnded = engine::Delegate<void(GameStates)>::From([&](GameStates state) {
      if ((state != GameStates::LEVELCOMPLETE && state != GameStates::GAMEOVER) || ++racesEnded < *o.races) return;
      if (o.stats) {
        stopAt = world.time().GameTime() + kEndScreenSeconds;
      } else {
        stop = true;
      }
    });
    if (o.races) Managers::GameManager::OnGameStateChange.Subscribe(raceEnded);
    if (o.trace) {
      const engine::World* clock = o.traceTime ? &world : nullptr;
      Managers::GameTrace::SetSink([clock](const std::string& line) { PrintTrace(line, clock); });
      world.scenes().OnSceneActivating.Subscribe(engine::Delegate<void(const std::string&)>::From(
          [clock](const std::string& name) {
            if (name != Utilities::GlobalConsts::MainSceneName) PrintTrace("scene " + name, clock);
          }));
    }
    Managers::SceneLoader::OnLoadFailed.Subscribe(
        engine::Delegate<void(const std::string&, const engine::LoadErrors&)>::From(
            [&](const std::string& name, const engine::LoadErrors& errors) {
              std::fprintf(stderr, "scraprush: cannot load level scene \"%s\":\n%s", name.c_str(),
                           errors.Format().c_str());
              status = 1;
              stop = true;
            }));

    const std::string scene = o.scene.value_or(Utilities::GlobalConsts::MainSceneName);
    engine::LoadErrors errors;
    if (!world.scenes().LoadScene(scene, errors, StartSceneRules())) {
      std::fprintf(stderr, "scraprush: cannot start scene \"%s\":\n%s", scene.c_str(), errors.Format().c_str());
      return 1;
    }
    // --level N: saved before the game manager starts and picks the first level.
    if (o.level) {
      std::string warning;
      if (std::unique_ptr<engine::Storage> memory = SaveLevelChoice(*o.level, *storage, warning)) {
        std::fprintf(stderr, "scraprush: warning: %s\n", warning.c_str());
        engine::Storage::SetCurrent(memory.get());
        storage = std::move(memory);
      }
    }
    std::unique_ptr<Autoplay> bot;
    if (o.autoplay) bot = std::make_unique<Autoplay>(world, ui);
    std::unique_ptr<RunStats> stats;
    if (o.stats) stats = std::make_unique<RunStats>(world, ui, *graphics);
    std::unique_ptr<DesignerDataWatch> watch;  // hot reload: always in a window, headless with --watch
    if (!o.headless || o.watch) watch = std::make_unique<DesignerDataWatch>(world, o.assetsDir, !o.headless);
    std::unique_ptr<ChaosInput> chaos;
    if (o.chaos) chaos = std::make_unique<ChaosInput>(world, ui, input, o.seed.value_or(std::random_device{}()));

    const double limit = o.maxSeconds.value_or(1e300);
    bool screenshotAsked = false;
    auto last = std::chrono::steady_clock::now();
    while (!stop && !graphics->QuitRequested() && world.time().GameTime() < limit) {
      float dt = o.frameSeconds;
      if (!o.headless) {
        const auto now = std::chrono::steady_clock::now();
        dt = std::chrono::duration<float>(now - last).count();
        last = now;
      }
      if (stats) stats->BeforeFrame();
      world.Frame(dt);
      if (stats) stats->AfterFrame();
      if (stopAt >= 0) {
        bot.reset();  // the end screen stays up as a person would leave it, not tapped through
        if (world.time().GameTime() >= stopAt) stop = true;
      }
      if (watch) watch->Poll();
      // Watched headless, the game keeps to real time, as a person editing it would see it.
      if (watch && o.headless) {
        last += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<float>(dt));
        std::this_thread::sleep_until(last);
      }
      if (o.screenshot) {
        if (!screenshotAsked && world.time().GameTime() >= o.screenshotAfter) {
          graphics->RequestScreenshot(*o.screenshot);
          screenshotAsked = true;
        } else if (graphics->Screenshot().done) {
          if (!graphics->Screenshot().ok) {
            std::fprintf(stderr, "scraprush: screenshot failed: %s\n", graphics->Screenshot().error.c_str());
            status = 1;
          }
          break;
        }
      }
    }
    if (stats) std::fputs(stats->Report().c_str(), stderr);
    chaos.reset();
    bot.reset();
    Managers::GameTrace::SetSink(nullptr);
    Managers::SceneLoader::OnLoadFailed.Clear();
    Managers::GameManager::OnGameStateChange.Unsubscribe(raceEnded);
  }
  engine::AudioDevice::Get().Close();
  engine::Storage::SetCurrent(nullptr);
  return status;
}

// Where saves live, for --help: the folder --data-dir names, else the per-user one (made now when
// missing, as the first run would make it).
std::string DataFolderForHelp(const Options& o) {
  if (o.dataDir) return *o.dataDir + " (given with --data-dir)";
  const engine::DataDirResult dir = engine::ResolveDataDir(std::nullopt);
  return dir.Ok() ? dir.path.string() : "none usable: " + dir.error;
}

// What runs before the frame loop: the assets folder and the project settings are checked first,
// and the start scene before it runs, so that a run refuses what it could only crash on.
int RunCommand(const Options& o) {
  switch (o.command) {
    case Options::Command::Help:
      std::fputs(UsageText(DataFolderForHelp(o)).c_str(), stdout);
      return 0;
    case Options::Command::Version:
      std::printf("scraprush %s\n", SCRAPRUSH_VERSION);
      return 0;
    case Options::Command::Check:
      RegisterModules();
      return RunCheck(o.assetsDir);
    case Options::Command::BakeNavmesh:
      RegisterModules();
      return RunBakeNavmesh(o.assetsDir);
    case Options::Command::Fields:
      return RunFields(o.fieldsType);
    case Options::Command::Sim:
      return RunSim(o);
    case Options::Command::Play:
      break;
  }
  engine::Log::SetForcedOn(o.log);
  // Info lines are for developers; warnings and errors reach everyone.
  engine::Log::SetMinimumLevel(o.log ? engine::LogLevel::Info : engine::LogLevel::Warning);
  if (o.seed) engine::Random::Seed(*o.seed);
  std::string error;
  if (!CheckAssetsFolder(o.assetsDir, error)) {
    std::fprintf(stderr, "scraprush: %s\n", error.c_str());
    return 1;
  }
  RegisterModules();
  engine::LoadErrors errors;
  CheckProjectSettings(o.assetsDir, /*required=*/false, errors);
  if (!errors.Empty()) {
    std::fprintf(stderr, "scraprush: the project settings cannot be used:\n%s", errors.Format().c_str());
    return 1;
  }
  return Play(o);
}

}  // namespace

int Run(const Options& o) {
  // The last word on file-system trouble anywhere below: a clear message, never an abort.
  try {
    return RunCommand(o);
  } catch (const std::filesystem::filesystem_error& e) {
    std::fprintf(stderr, "scraprush: %s\n", Describe(e).c_str());
    return 1;
  }
}

}  // namespace app
