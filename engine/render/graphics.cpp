/*
 * Ties a world to a display through two frame hooks: one gathers input, the other builds the
 * frame, draws it and presents it. Without graphics there is no renderer, yet both hooks still
 * run, so input, screenshot requests and presenting follow the same path.
 */
#include "render/graphics.h"

#include "core/assets.h"
#include "core/component_type.h"
#include "core/world.h"
#include "input/input.h"
#include "render/box_mesh.h"
#include "render/camera.h"
#include "render/highlight_effect.h"
#include "render/light.h"
#include "render/material.h"
#include "render/particle_effect.h"
#include "render/renderer.h"
#include "render/text_label.h"
#include "render/trail_renderer.h"

namespace engine {

Graphics::Graphics(World& world, Display& display, Input* input)
    : world_(world), display_(display), input_(input) {
  // input_ is the pointer used everywhere; ownInput_ only keeps the fallback alive when the caller
  // passes none.
  if (!input_) {
    ownInput_ = std::make_unique<Input>();
    input_ = ownInput_.get();
  }
  renderWorld_ = std::make_unique<RenderWorld>(world, glm::vec2(display.Size()));
}

std::unique_ptr<Graphics> Graphics::Create(World& world, Display& display, Input* input, std::string& error) {
  std::unique_ptr<Graphics> g(new Graphics(world, display, input));
  if (display.HasGraphics()) {
    g->renderer_ = GlRenderer::Create(display.ContextInfo(), error);
    if (!g->renderer_) {
      error = "cannot set up the renderer: " + error;
      return nullptr;
    }
  }
  // The hooks capture the heap object's address, which stays the same when the returned unique_ptr
  // is moved. The destructor removes them, so the world must outlive this object.
  Graphics* self = g.get();
  g->inputHook_ = world.AddHook(FramePhase::Input, [self] { self->InputPhase(); });
  g->renderHook_ = world.AddHook(FramePhase::Render, [self] { self->RenderPhase(); });
  return g;
}

Graphics::~Graphics() {
  world_.RemoveHook(inputHook_);
  world_.RemoveHook(renderHook_);
}

// Replaces a request still waiting and clears the previous result; the capture happens in the next
// RenderPhase.
void Graphics::RequestScreenshot(std::string path) {
  screenshot_ = {};
  screenshot_.requested = true;
  screenshot_.path = std::move(path);
}

void Graphics::InputPhase() {
  // BeginFrame comes before pumping, so this frame's events are recorded after it. Once set here,
  // quit_ is not reset by later frames.
  input_->BeginFrame();
  if (display_.PumpEvents(*input_)) quit_ = true;
  renderWorld_->SetScreenSize(glm::vec2(display_.Size()));
}

void Graphics::RenderPhase() {
  if (renderer_) {
    renderWorld_->SetScreenSize(glm::vec2(display_.Size()));
    BuildFrame(*renderWorld_, frame_);
    renderer_->Render(frame_, canvas_, display_.DrawableSize(), display_.GameViewport());
  }
  renderWorld_->DebugLines().Clear();  // drawn (or, headless, dropped): the next frame adds its own
  // Captured after drawing but before Present, since a buffer swap may leave the back buffer
  // undefined. A failed save also counts as done, so it is not retried each frame.
  if (screenshot_.requested && !screenshot_.done) {
    screenshot_.ok = display_.SaveScreenshot(screenshot_.path, screenshot_.error);
    screenshot_.done = true;
  }
  display_.Present();
}

void RegisterRenderComponents() {
  TypeRegistry& types = TypeRegistry::Global();
  types.Register<Renderer>();
  types.Register<Camera>();
  types.Register<DirectionalLight>();
  types.Register<Environment>();
  types.Register<ParticleEffect>();
  types.Register<TrailRenderer>();
  types.Register<HighlightEffect>();
  types.Register<TextLabel>();
  DataAssetTypes::Global().Register<Material>();
  DataAssetTypes::Global().Register<BoxMesh>();
}

}  // namespace engine
