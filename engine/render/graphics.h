#pragma once
// Graphics: the display, the render world and the GL renderer wired into a World's frame.
//
// Boot (the app; `display` from window/display.h, windowed or null):
//
//   engine::RegisterRenderComponents();               // with the other modules' Register...()
//   engine::Input input;
//   std::string error;
//   auto graphics = engine::Graphics::Create(world, *display, &input, error);
//   if (!graphics) { std::fprintf(stderr, "%s\n", error.c_str()); return 1; }
//   graphics->SetCanvas(&ui.DrawList());              // the UI's list, filled before Render
//   while (!graphics->QuitRequested()) world.Frame(dt);
//
// It adds two hooks, in this order of the frame:
//   Input phase:  input.BeginFrame(); display.PumpEvents(input); screen size -> render world.
//                 Scripted input is fed after it: in the UiInput phase, or by an Input hook
//                 added after Create.
//   Render phase: build the frame, draw it and the canvas, take a requested screenshot, present;
//                 then empty the render world's debug lines. The canvas list and the debug
//                 lines are read here: fill them earlier (after-update, or a UiDraw or
//                 DebugDraw hook; see core/frame_loop.h).
// Headless (null display) the render hook only handles screenshot requests (they fail: there
// are no pixels) and drops the debug lines; nothing touches GL.
//
// --screenshot FILE --after S: once game time passes S, RequestScreenshot(FILE); after the
// next frame Screenshot().done is true, with ok/error; then exit.
#include <memory>
#include <string>

#include "render/canvas_draw_list.h"
#include "render/frame_data.h"
#include "render/gl_renderer.h"
#include "render/render_world.h"
#include "window/display.h"

namespace engine {

class World;
class Input;

struct ScreenshotStatus {
  bool requested = false;
  bool done = false;
  bool ok = false;
  std::string path;
  std::string error;
};

class Graphics {
 public:
  // `input` may be null: events are then pumped into a private Input (the window stays
  // responsive, quit still works). Fails only windowed, when the renderer cannot be set up.
  static std::unique_ptr<Graphics> Create(World& world, Display& display, Input* input, std::string& error);
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  RenderWorld& renderWorld() { return *renderWorld_; }
  Display& display() { return display_; }
  void SetCanvas(const CanvasDrawList* canvas) { canvas_ = canvas; }
  bool QuitRequested() const { return quit_; }

  void RequestScreenshot(std::string path);
  const ScreenshotStatus& Screenshot() const { return screenshot_; }

  // The last frame drawn (windowed only).
  const FrameData& LastFrame() const { return frame_; }
  RenderStats Stats() const { return renderer_ ? renderer_->Stats() : RenderStats{}; }

 private:
  Graphics(World& world, Display& display, Input* input);
  void InputPhase();
  void RenderPhase();

  World& world_;
  Display& display_;
  Input* input_;
  std::unique_ptr<Input> ownInput_;
  std::unique_ptr<RenderWorld> renderWorld_;
  std::unique_ptr<GlRenderer> renderer_;
  const CanvasDrawList* canvas_ = nullptr;
  FrameData frame_;
  ScreenshotStatus screenshot_;
  bool quit_ = false;
  int inputHook_ = 0, renderHook_ = 0;
};

// Registers the render components and data assets for designer data (idempotent).
void RegisterRenderComponents();

}  // namespace engine
