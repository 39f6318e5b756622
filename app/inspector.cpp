// The inspector with Dear ImGui (inspector.h). It is the window display's overlay
// (engine/window/display.h): it sees each SDL event first, keeps F1 to itself, and while shown
// passes events to ImGui and keeps from the game those ImGui wants (pointer over the panel, a
// value being typed). It draws in the display's Present, after the game's frame, over the whole
// window; ImGui's OpenGL 3 backend saves and restores the GL state it touches.
//
// The frame times are recorded whether the panel shows or not, so the graph has a history the
// moment it opens: a frame's CPU time runs from the end of one buffer swap to the start of the
// next, the panel's own drawing included.
#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>

#include "inspector.h"
#include "inspector_parts.h"
#include "window/sdl_input_feed.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

bool IsPointerEvent(Uint32 type) {
  return type == SDL_MOUSEMOTION || type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP ||
         type == SDL_MOUSEWHEEL;
}

bool IsKeyboardEvent(Uint32 type) {
  return type == SDL_KEYDOWN || type == SDL_KEYUP || type == SDL_TEXTINPUT || type == SDL_TEXTEDITING;
}

bool IsInspectorKey(const SDL_Event& event) {
  return (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) &&
         engine::SdlInputFeed::KeyFromScancode(event.key.keysym.scancode) == Inspector::kKey;
}

bool g_open = false;  // ImGui has one current context, and the window one overlay

class ImGuiInspector final : public Inspector, public engine::DisplayOverlay {
 public:
  ImGuiInspector(engine::World& world, engine::Display& display) : world_(world), display_(display) {}

  ~ImGuiInspector() override {
    display_.SetOverlay(nullptr);
    if (glStarted_) ImGui_ImplOpenGL3_Shutdown();
    if (sdlStarted_) ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    g_open = false;
  }

  bool Start(std::string& error) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing written beside the game
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui::GetStyle().Alpha = 0.94f;
    auto* window = static_cast<SDL_Window*>(display_.NativeWindow());
    sdlStarted_ = ImGui_ImplSDL2_InitForOpenGL(window, display_.NativeGlContext());
    if (!sdlStarted_) {
      error = "the inspector cannot read the window's events";
      return false;
    }
    // The game's context is GL 3.3 core or GL ES 3.0; the backend's shaders follow the version.
    glStarted_ = ImGui_ImplOpenGL3_Init(display_.ContextInfo().gles ? "#version 300 es" : "#version 330 core");
    if (!glStarted_) {
      error = "the inspector cannot draw with this OpenGL context";
      return false;
    }
    display_.SetOverlay(this);
    return true;
  }

  bool Shown() const override { return shown_; }
  void SetShown(bool shown) override { shown_ = shown; }

  bool TakeEvent(const void* native) override {
    const SDL_Event& event = *static_cast<const SDL_Event*>(native);
    if (IsInspectorKey(event)) {
      if (event.type == SDL_KEYDOWN && !event.key.repeat) shown_ = !shown_;
      return true;
    }
    if (!shown_) return false;
    ImGui_ImplSDL2_ProcessEvent(&event);
    // What ImGui wants is known from the last panel drawn. A button let go always reaches the
    // game too, so that a drag begun in the game ends there.
    const ImGuiIO& io = ImGui::GetIO();
    if (IsPointerEvent(event.type)) return io.WantCaptureMouse && event.type != SDL_MOUSEBUTTONUP;
    if (IsKeyboardEvent(event.type)) return io.WantCaptureKeyboard && event.type != SDL_KEYUP;
    return false;
  }

  void Draw() override {
    if (shown_) {
      ImGui_ImplOpenGL3_NewFrame();
      ImGui_ImplSDL2_NewFrame();
      ImGui::NewFrame();
      DrawPanel();
      ImGui::Render();
      ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
      // The backend as built for desktop GL sets the polygon mode, which GL ES lacks (Mesa
      // takes it; other drivers may raise an error): not the renderer's to report next frame.
      if (display_.ContextInfo().gles) {
        while (glGetError() != GL_NO_ERROR) {
        }
      }
      state_.ApplyChanges();
    }
    drawn_ = Clock::now();
  }

  void Presented() override {
    const Clock::time_point now = Clock::now();
    if (havePresented_) {
      times_.Add(std::chrono::duration<float, std::milli>(drawn_ - presented_).count(),
                 std::chrono::duration<double>(now - presented_).count());
    }
    presented_ = now;
    havePresented_ = true;
  }

 private:
  // Two tabs: the entities (the tree above, the selection below it, each scrolling on its own)
  // and the game (frame times, state, pools, timers).
  void DrawPanel() {
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(std::min(size.x - 16, 420.0f), size.y * 0.9f), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Inspector (F1)") && ImGui::BeginTabBar("tabs")) {
      if (ImGui::BeginTabItem("Entities")) {
        const float treeHeight = std::max(ImGui::GetContentRegionAvail().y * 0.4f, 80.0f);
        ImGui::BeginChild("tree", ImVec2(0, treeHeight), true);
        DrawEntityTree(world_, state_);
        ImGui::EndChild();
        ImGui::BeginChild("selection", ImVec2(0, 0), true);
        DrawSelection(state_);
        ImGui::EndChild();
        ImGui::EndTabItem();
      }
      if (ImGui::BeginTabItem("Game")) {
        ImGui::TextUnformatted("Frame times");
        DrawFrameTimes(times_);
        ImGui::Separator();
        DrawGameStatus(world_);
        ImGui::EndTabItem();
      }
      ImGui::EndTabBar();
    }
    ImGui::End();
  }

  engine::World& world_;
  engine::Display& display_;
  bool sdlStarted_ = false, glStarted_ = false;
  bool shown_ = false;
  InspectorState state_;
  FrameTimes times_;
  Clock::time_point drawn_, presented_;
  bool havePresented_ = false;
};

}  // namespace

void InspectorState::ApplyChanges() {
  // Taken out first: a handler run by a change may ask for more, next frame.
  auto active = std::move(activeChanges);
  auto enabled = std::move(enabledChanges);
  activeChanges.clear();
  enabledChanges.clear();
  for (auto& [entity, on] : active) {
    if (engine::Entity* e = entity.Get()) e->SetActive(on);
  }
  for (auto& [component, on] : enabled) {
    if (engine::Component* c = component.Get()) c->SetEnabled(on);
  }
}

bool Inspector::Available() { return true; }

std::unique_ptr<Inspector> Inspector::Open(engine::World& world, engine::Display& display, std::string& error) {
  if (!display.HasGraphics() || !display.NativeWindow()) return nullptr;
  if (g_open) {
    error = "an inspector is open already";
    return nullptr;
  }
  g_open = true;
  auto inspector = std::make_unique<ImGuiInspector>(world, display);
  if (!inspector->Start(error)) return nullptr;
  return std::unique_ptr<Inspector>(inspector.release());
}

}  // namespace app
