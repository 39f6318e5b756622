#pragma once
// A headless game for tests: in-memory storage (or a shared one), a world over the fixture
// assets next to this file, the UI system with a scripted pointer, and the trace lines.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analytics/analytics.h"
#include "audio/audio_device.h"
#include "core/log.h"
#include "core/scene_manager.h"
#include "core/world.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_info.h"
#include "game/flow/vibration_manager.h"
#include "game/flow/game_trace.h"
#include "game/flow/save_manager.h"
#include "game/flow/scene_loader.h"
#include "game/ui/overlay.h"
#include "game/ui/ui_manager.h"
#include "input/input.h"
#include "modules.h"
#include "storage/storage.h"
#include "tween/tweens.h"
#include "ui/rect_transform.h"
#include "ui/scripted_pointer.h"
#include "ui/ui_system.h"

class GameHarness {
  std::unique_ptr<engine::Storage> own_;  // first made, last gone

 public:
  explicit GameHarness(engine::Storage* shared = nullptr) {
    app::RegisterModules();
    engine::AudioDevice::Get().Open(engine::AudioOutput::None);
    if (!shared) {
      own_ = engine::Storage::OpenInMemory();
      shared = own_.get();
    }
    storage = shared;
    engine::Storage::SetCurrent(storage);
    world.assets().SetRoot(SCRAPRUSH_TEST_DIR "/fixtures");
    engine::Tweens::Of(world);
    // What a display does first in every frame: start the input frame.
    // Keys and focus changes given by a test arrive as a window feeds them, after that start.
    world.AddHook(engine::FramePhase::Input, [this] {
      input.BeginFrame();
      for (const auto& [key, down] : keyEvents) down ? input.KeyDown(key) : input.KeyUp(key);
      keyEvents.clear();
      if (focusLost) input.FocusLost();
      focusLost = false;
    });
    ui.InstallHooks();
    ui.Attach(pointer);
    Managers::GameTrace::SetSink([this](const std::string& line) { trace.push_back(line); });
    world.scenes().OnSceneActivating.Subscribe(engine::Delegate<void(const std::string&)>::From(
        [this](const std::string& name) {
          if (name != "Main") trace.push_back("scene " + name);
        }));
  }
  ~GameHarness() {
    Managers::GameTrace::SetSink(nullptr);
    Managers::SceneLoader::OnLoadFailed.Clear();
    engine::Log::SetEnabled(true);  // the game manager switched it off
  }

  // Loads the main scene; `beforeStart` runs after its creation, before the first frame.
  bool Boot(const std::function<void()>& beforeStart = {}) {
    engine::LoadErrors errors;
    if (!world.scenes().LoadScene("Main", errors)) {
      bootErrors = errors.Format();
      return false;
    }
    if (beforeStart) beforeStart();
    return true;
  }

  void Run(float seconds, float frame = 1.0f / 60.0f) {
    for (float t = 0; t < seconds - 1e-5f; t += frame) world.Frame(frame);
  }
  bool RunUntil(const std::function<bool()>& done, float maxSeconds = 10, float frame = 1.0f / 60.0f) {
    for (float t = 0; t < maxSeconds; t += frame) {
      if (done()) return true;
      world.Frame(frame);
    }
    return done();
  }
  bool InLevel(const std::string& name) {
    return world.scenes().ActiveSceneName() == name && world.FindLoadedComponent<LevelInfo>() != nullptr;
  }

  // Taps the centre of a widget's rect through the pointer routing, and waits for the tap.
  bool Tap(engine::Component* widget) {
    auto* rect = engine::ui::RectTransform::Of(widget->entity());
    glm::vec2 center;
    if (!rect || !engine::ui::ScriptedPointer::CenterOf(*rect, center)) return false;
    pointer.Tap(center);
    return RunUntil([this] { return pointer.Idle(); }, 1);
  }

  // A key pressed in the next frame and let go in the one after.
  void PressKey(engine::Key key) {
    keyEvents.push_back({key, true});
    Run(1 / 60.0f);
    keyEvents.push_back({key, false});
    Run(1 / 60.0f);
  }
  void HoldKey(engine::Key key, bool down) { keyEvents.push_back({key, down}); }
  void LoseFocus() { focusLost = true; }

  UI::UIManager& UIM() { return *UI::UIManager::Instance(); }
  Managers::GameManager& GM() { return *Managers::GameManager::Instance(); }
  int Position(const std::string& line) const {
    for (size_t i = 0; i < trace.size(); ++i) {
      if (trace[i] == line) return static_cast<int>(i);
    }
    return -1;
  }

  engine::Storage* storage = nullptr;
  engine::World world;
  engine::Input input;
  engine::ui::UiSystem ui{world, input};
  engine::ui::ScriptedPointer pointer{0};
  std::vector<std::string> trace;
  std::string bootErrors;
  std::vector<std::pair<engine::Key, bool>> keyEvents;
  bool focusLost = false;
};
