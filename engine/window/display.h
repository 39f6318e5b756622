#pragma once
// The display: where frames go and where input comes from. Two kinds exist:
//   - the window display (SDL2 window + OpenGL 3.3 core or OpenGL ES 3.0 context), and
//   - the null display for headless runs: no GL, no X server, a fixed size of 540 x 960.
// Everything above the display (renderer, UI layout, camera projection) reads only Size(), so
// headless runs lay out and project exactly as a window of the same size would.
//
// Sizes: Size() is the game's screen in window pixels: the space of pointer positions, UI
// layout and the camera's world-to-screen projection (origin top-left, y down). It is the
// game's viewport (window/screen_fit.h): the whole window, or in a window wider than the game's
// 9:16 the centred column the game draws in, with bars at the sides; pointers are given
// relative to it. WindowSize() is the whole window. DrawableSize() is the GL framebuffer in
// device pixels, and GameViewport() the game's part of it; on a high-DPI screen they are larger
// than the window's figures.
//
// Boot sequence (the app, windowed or headless):
//
//   engine::DisplayOptions options;            // 540 x 960, vsync, GL 3.3 core
//   options.fitScreen = true;                  // smaller on a screen too short for it
//   options.gles = args.gles;                  // --gles: OpenGL ES 3.0 context
//   std::string error;
//   std::unique_ptr<engine::Display> display =
//       args.headless ? engine::OpenNullDisplay() : engine::OpenWindowDisplay(options, error);
//   if (!display) { std::fprintf(stderr, "%s\n", error.c_str()); return 1; }
//
// then hand the display to engine::Graphics (render/graphics.h), which hooks the world's Input
// phase (events -> engine::Input) and Render phase (draw, screenshot, present).
// Without Graphics, a frame is: input.BeginFrame(); quit = display->PumpEvents(input);
// ...draw...; display->SaveScreenshot(path, error) if wanted; display->Present().
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "core/image.h"
#include "input/input.h"
#include "window/screen_fit.h"

namespace engine {

struct DisplayOptions {
  // The game's size in window pixels; its aspect is the widest the game is drawn at.
  int width = 540;
  int height = 960;
  // Open at width x height scaled down to fit the usable screen (FitWindow in screen_fit.h).
  bool fitScreen = false;
  bool gles = false;        // OpenGL ES 3.0 instead of OpenGL 3.3 core
  bool vsync = true;
  // 0 or 1: none; falls back to none when unavailable, and left off on a software rasterizer
  // (SoftwareRasterizer), where it costs a third of the frame time and 12 MB of buffers.
  int msaaSamples = 4;
  bool fullscreen = false;  // F11 toggles at run time
  std::string title = "Scrap Rush";
  Image icon;  // the window's icon; none when empty
};

// The key that toggles fullscreen; the display handles it itself.
constexpr Key kFullscreenKey = Key::F11;

// A developer overlay over the whole window, such as the inspector. The window display hands it
// every window event before the game sees it, and lets it keep the event from the game; it has
// the overlay draw once the game's frame is drawn, just before the frame is shown, into the
// default framebuffer with the viewport on the whole drawable (bars included). The null
// display has no events and draws nothing, so it never calls one.
class DisplayOverlay {
 public:
  virtual ~DisplayOverlay() = default;
  // `event` is the window system's own event (an SDL_Event for the window display). True
  // keeps it from the game.
  virtual bool TakeEvent(const void* event) = 0;
  virtual void Draw() = 0;
  // The frame, overlay included, has been shown (the buffer swap returned).
  virtual void Presented() {}
};

// What the renderer needs to know of the GL context it draws with.
struct GlContextInfo {
  bool gles = false;
  int versionMajor = 0;
  int versionMinor = 0;
  int samples = 0;  // MSAA samples of the default framebuffer (0: none)
  std::string renderer;  // GL_RENDERER, for logs
};

// Whether a GL_RENDERER string names a rasterizer that runs on the CPU (Mesa's llvmpipe,
// softpipe and swrast, SwiftShader).
bool SoftwareRasterizer(std::string_view renderer);

class Display {
 public:
  virtual ~Display() = default;

  // True when a GL context is current and frames are shown.
  virtual bool HasGraphics() const = 0;
  virtual const GlContextInfo& ContextInfo() const = 0;

  virtual glm::ivec2 Size() const = 0;
  virtual glm::ivec2 WindowSize() const = 0;
  virtual glm::ivec2 DrawableSize() const = 0;
  virtual PixelRect GameViewport() const = 0;  // in DrawableSize(), origin top-left

  // Feeds the events that arrived since the last call into `input` (pointers, keys, gamepad
  // stick, screen size); does not call input.BeginFrame(). Returns true when the person asked
  // to quit (window closed). F11 toggles fullscreen here.
  virtual bool PumpEvents(Input& input) = 0;

  // Shows the frame drawn since the last call.
  virtual void Present() = 0;

  // Reads the game's viewport of the frame drawn so far (before Present) as RGBA, rows top to
  // bottom: the game's picture, without the bars beside it.
  virtual bool ReadPixels(Image& out, std::string& error) = 0;

  virtual void SetFullscreen(bool fullscreen) = 0;
  virtual bool Fullscreen() const = 0;

  // ReadPixels written to a PNG file. Call after drawing and before Present.
  bool SaveScreenshot(const std::string& path, std::string& error);

  // At most one overlay; null removes it. The display does not own it.
  virtual void SetOverlay(DisplayOverlay*) {}
  // The window system's window and GL context (SDL_Window*, SDL_GLContext), for an overlay
  // that draws with a library of its own; null without a window.
  virtual void* NativeWindow() const { return nullptr; }
  virtual void* NativeGlContext() const { return nullptr; }
};

// Opens the window and its GL context and makes the context current. On failure returns
// nullptr and sets `error` to one line that names the cause and suggests --headless.
std::unique_ptr<Display> OpenWindowDisplay(const DisplayOptions& options, std::string& error);

// The headless display: no window, no GL, a fixed size.
std::unique_ptr<Display> OpenNullDisplay(glm::ivec2 size = {540, 960});

}  // namespace engine
