// The window display: an SDL2 window with an OpenGL 3.3 core or OpenGL ES 3.0 context, loaded
// through libepoxy. MSAA is asked for on the default framebuffer and dropped when the system
// has no such visual or draws on the CPU (the window is then made again without it); vsync prefers adaptive sync and falls back to plain. The window opens
// fitted to the usable screen when asked, and the game's viewport in it (screen_fit.h) is
// worked out afresh from the window's size whenever it is read, so a resize, maximise or
// fullscreen toggle needs no event of its own. An overlay (display.h) sees each event before
// the game and draws in Present, before the swap.
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>

#include "core/log.h"
#include "window/display.h"
#include "window/keep_libraries_loaded.h"
#include "window/sdl_input_feed.h"

namespace engine {
namespace {

constexpr const char* kHint = " (run with --headless to play without a display)";

std::string Failure(const std::string& what) {
  return "cannot open the window: " + what + kHint;
}

std::string NoDisplay() {
  const char* x = SDL_getenv("DISPLAY");
  return std::string("no display answers (DISPLAY is ") + (x ? std::string("\"") + x + "\"" : "not set") + ")";
}

class SdlDisplay final : public Display {
 public:
  ~SdlDisplay() override {
    feed_.reset();  // closes game controllers before their subsystem goes
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (controllerSystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (videoSystem_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool Open(const DisplayOptions& options, std::string& error) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive once, as touches
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
#if defined(__linux__) && !defined(__ANDROID__)
    if (!SDL_getenv("SDL_VIDEODRIVER")) {
      const bool x11 = SDL_getenv("DISPLAY") != nullptr, wayland = SDL_getenv("WAYLAND_DISPLAY") != nullptr;
      if (!x11 && !wayland) {
        error = Failure("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
        return false;
      }
      if (!wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");  // skip Wayland's probe and its noise
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = Failure(NoDisplay() + ": " + SDL_GetError());
      return false;
    }
    videoSystem_ = true;
    // With no display reachable SDL falls back to its offscreen or dummy driver, and the game
    // would run unseen. Those only count when asked for by name (SDL_VIDEODRIVER).
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
      error = Failure(NoDisplay());
      return false;
    }
    // A missing controller subsystem only costs the gamepad.
    controllerSystem_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;

    const int width = options.width > 0 ? options.width : 540;
    const int height = options.height > 0 ? options.height : 960;
    aspect_ = float(width) / float(height);
    PixelRect place{{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED}, {width, height}};
    if (options.fitScreen) place = FitToScreen(place.size);
    int samples = options.msaaSamples > 1 ? options.msaaSamples : 0;
    for (;;) {
      SetAttributes(options.gles, samples);
      Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
      if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
      window_ = SDL_CreateWindow(options.title.c_str(), place.origin.x, place.origin.y, place.size.x,
                                 place.size.y, flags);
      if (window_) context_ = SDL_GL_CreateContext(window_);
      if (context_ && samples > 0 && SoftwareRasterizer(RendererName())) {
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        samples = 0;
        continue;
      }
      if (context_) break;
      const std::string why = SDL_GetError();
      if (window_) SDL_DestroyWindow(window_);
      window_ = nullptr;
      if (samples == 0) {
        error = Failure(std::string(options.gles ? "no OpenGL ES 3.0 context: " : "no OpenGL 3.3 context: ") + why);
        return false;
      }
      samples = 0;  // try again without MSAA
    }
    KeepLibrariesLoadedForLeakCheck();  // the GL driver is loaded now
    if (!ReadContextInfo(options.gles, error)) return false;
    if (options.vsync) {
      if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
      SDL_GL_SetSwapInterval(0);
    }
    fullscreen_ = options.fullscreen;
    SetIcon(options.icon);
    // A clean first picture while the rest of the game starts (sound, the first scene).
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window_);
    feed_ = std::make_unique<SdlInputFeed>();
    Log::Info("display: " + info_.renderer + (info_.gles ? ", OpenGL ES " : ", OpenGL ") +
              std::to_string(info_.versionMajor) + "." + std::to_string(info_.versionMinor) +
              ", MSAA x" + std::to_string(info_.samples));
    return true;
  }

  bool HasGraphics() const override { return true; }
  const GlContextInfo& ContextInfo() const override { return info_; }

  glm::ivec2 Size() const override { return engine::GameViewport(WindowSize(), aspect_).size; }
  glm::ivec2 WindowSize() const override {
    glm::ivec2 s;
    SDL_GetWindowSize(window_, &s.x, &s.y);
    return s;
  }
  glm::ivec2 DrawableSize() const override {
    glm::ivec2 s;
    SDL_GL_GetDrawableSize(window_, &s.x, &s.y);
    return s;
  }
  PixelRect GameViewport() const override { return engine::GameViewport(DrawableSize(), aspect_); }

  bool PumpEvents(Input& input) override {
    bool quit = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) quit = true;
      if (event.type == SDL_KEYDOWN && !event.key.repeat &&
          SdlInputFeed::KeyFromScancode(event.key.keysym.scancode) == kFullscreenKey) {
        SetFullscreen(!fullscreen_);
      }
      if (overlay_ && overlay_->TakeEvent(&event)) continue;
      // Read per event: a toggle or resize moves the viewport for the events after it.
      const glm::ivec2 window = WindowSize();
      feed_->Handle(event, input, glm::vec2(window), glm::vec2(engine::GameViewport(window, aspect_).origin));
    }
    feed_->UpdateGamepad(input);
    input.SetScreenSize(glm::vec2(Size()));
    return quit;
  }

  void Present() override {
    if (overlay_) {
      const glm::ivec2 drawable = DrawableSize();
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glViewport(0, 0, drawable.x, drawable.y);
      overlay_->Draw();
    }
    SDL_GL_SwapWindow(window_);
    if (overlay_) overlay_->Presented();
  }

  void SetOverlay(DisplayOverlay* overlay) override { overlay_ = overlay; }
  void* NativeWindow() const override { return window_; }
  void* NativeGlContext() const override { return context_; }

  bool ReadPixels(Image& out, std::string& error) override {
    const PixelRect game = GameViewport();
    const glm::ivec2 size = game.size;
    if (size.x <= 0 || size.y <= 0) {
      error = "the window has no pixels to read (it is minimised)";
      return false;
    }
    out.width = size.x;
    out.height = size.y;
    out.pixels.resize(static_cast<size_t>(size.x) * size.y * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    const int bottom = DrawableSize().y - game.origin.y - size.y;  // GL counts rows from the bottom
    glReadPixels(game.origin.x, bottom, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
      error = "reading the frame failed (GL error " + std::to_string(e) + ")";
      return false;
    }
    // GL rows go bottom to top.
    const size_t row = static_cast<size_t>(size.x) * 4;
    for (int y = 0; y < size.y / 2; ++y) {
      std::swap_ranges(out.pixels.begin() + y * row, out.pixels.begin() + (y + 1) * row,
                       out.pixels.begin() + (size.y - 1 - y) * row);
    }
    ++out.version;
    return true;
  }

  void SetFullscreen(bool fullscreen) override {
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
      fullscreen_ = fullscreen;
  }
  bool Fullscreen() const override { return fullscreen_; }

 private:
  // The wanted size fitted to the usable part of the first screen (panels and docks left out).
  static PixelRect FitToScreen(glm::ivec2 wanted) {
    SDL_Rect r{};
    if (SDL_GetDisplayUsableBounds(0, &r) != 0 && SDL_GetDisplayBounds(0, &r) != 0) {
      return {{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED}, wanted};  // no screen to ask
    }
    const PixelRect fitted = FitWindow(wanted, {{r.x, r.y}, {r.w, r.h}});
    Log::Info("display: window " + std::to_string(fitted.size.x) + " x " + std::to_string(fitted.size.y) +
              " on a usable screen of " + std::to_string(r.w) + " x " + std::to_string(r.h));
    return fitted;
  }

  void SetIcon(const Image& icon) {
    if (icon.width <= 0 || icon.height <= 0 ||
        icon.pixels.size() != static_cast<size_t>(icon.width) * icon.height * 4) {
      return;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(icon.pixels.data()), icon.width, icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
      Log::Warning(std::string("display: the window icon cannot be used: ") + SDL_GetError());
      return;
    }
    SDL_SetWindowIcon(window_, surface);  // SDL copies the pixels
    SDL_FreeSurface(surface);
  }

  static void SetAttributes(bool gles, int samples) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
  }

  bool ReadContextInfo(bool gles, std::string& error) {
    info_.gles = !epoxy_is_desktop_gl();
    const int version = epoxy_gl_version();
    info_.versionMajor = version / 10;
    info_.versionMinor = version % 10;
    if (info_.gles != gles || version < (gles ? 30 : 33)) {
      error = Failure(std::string("the context is ") + (info_.gles ? "OpenGL ES " : "OpenGL ") +
                      std::to_string(info_.versionMajor) + "." + std::to_string(info_.versionMinor) +
                      ", but " + (gles ? "OpenGL ES 3.0" : "OpenGL 3.3") + " is needed");
      return false;
    }
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    info_.samples = samples > 1 ? samples : 0;
    info_.renderer = RendererName();
    return true;
  }

  static std::string RendererName() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "unknown renderer";
  }

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool videoSystem_ = false;
  bool controllerSystem_ = false;
  bool fullscreen_ = false;
  float aspect_ = 9.0f / 16.0f;  // the widest the game is drawn at
  GlContextInfo info_;
  std::unique_ptr<SdlInputFeed> feed_;
  DisplayOverlay* overlay_ = nullptr;
};

}  // namespace

std::unique_ptr<Display> OpenWindowDisplay(const DisplayOptions& options, std::string& error) {
  auto display = std::make_unique<SdlDisplay>();
  if (!display->Open(options, error)) return nullptr;
  return display;
}

}  // namespace engine
