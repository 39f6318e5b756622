// Rendering a busy frame: boxes in 10 colours under a shadowing sun, plus 200 UI quads; the
// argument is the number of boxes (5,000 is the figure the targets are for: at most 15 draw
// calls, and at most 1 ms of CPU time to build and submit the frame), fitted to show how the
// cost grows with them.
//
//   BM_BuildFrame            the CPU side alone: walking the batches, world matrices, ranges.
//   BM_BuildAndSubmit        build + every GL call of the frame, on Mesa's llvmpipe under a
//                            private Xvfb. llvmpipe shades vertices on the submitting thread, so
//                            this includes GPU work a phone would do elsewhere.
//   BM_BuildAndSubmitNoDraw  the same with Mesa's no-op driver (GALLIUM_NOOP): the cost of the
//                            GL calls themselves, what the frame costs the CPU on real hardware.
//   BM_MipChain              the smaller mipmap levels of a square RGBA picture of the argument's
//                            side, made on the CPU as every upload makes them.
// CPU time is the benchmark thread's; swapping and waiting for the GPU are outside the timing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "core/world.h"
#include "render/camera.h"
#include "render/canvas_draw_list.h"
#include "render/frame_data.h"
#include "render/gl_renderer.h"
#include "render/light.h"
#include "render/material.h"
#include "render/mip_chain.h"
#include "render/render_world.h"
#include "render/renderer.h"
#include "window/display.h"
#include "window/virtual_display.h"

namespace {

using namespace engine;

struct BusyScene {
  World world;
  RenderWorld renderWorld{world};
  CanvasDrawList canvas;
  FrameData frame;

  explicit BusyScene(int boxes) {
    Entity* cam = world.CreateEntity("camera");
    cam->transform().SetPosition({0, 30, -40});
    cam->transform().LookAt({0, 0, 10});
    cam->AddComponent<Camera>();
    world.CreateEntity("sun")->AddComponent<DirectionalLight>()->transform().SetEulerAngles({50, 30, 0});
    world.CreateEntity("environment")->AddComponent<Environment>();
    std::vector<AssetRef<Material>> materials;
    for (int i = 0; i < 10; ++i) materials.push_back(MakeMaterial({0.1f * i, 1.0f - 0.1f * i, 0.5f, 1}));
    for (int i = 0; i < boxes; ++i) {
      Entity* e = world.CreateEntity("box");
      e->transform().SetPosition({(i % 100) - 50.0f, 0.5f, (i / 100) * 1.5f});
      e->transform().SetEulerAngles({0, float(i % 90), 0});
      e->transform().SetLocalScale(glm::vec3(0.8f));
      Renderer* r = e->AddComponent<Renderer>();
      r->SetMesh(MeshRef::Builtin(BuiltinMesh::Box));
      r->SetMaterial(materials[i % 10]);
    }
    for (int i = 0; i < 200; ++i) {
      const float x = 10.0f + (i % 20) * 26.0f, y = 700.0f + (i / 20) * 25.0f;
      CanvasQuad q;
      q.corners[0] = {x, y};
      q.corners[1] = {x + 20, y};
      q.corners[2] = {x + 20, y + 20};
      q.corners[3] = {x, y + 20};
      q.color = {1, 1, 1, 0.8f};
      canvas.Add(q);
    }
  }
};

void BM_BuildFrame(benchmark::State& state) {
  BusyScene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    BuildFrame(scene.renderWorld, scene.frame);
    benchmark::DoNotOptimize(scene.frame.instances.data());
  }
  state.counters["instances"] = static_cast<double>(scene.frame.instances.size());
  state.counters["batches"] = static_cast<double>(scene.frame.draws.size());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BuildFrame)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond)->Complexity();

void BuildAndSubmit(benchmark::State& state, bool noDraw) {
  std::string error;
  if (noDraw) setenv("GALLIUM_NOOP", "1", 1);
  auto server = VirtualDisplay::Start({540, 960}, error);
  std::unique_ptr<Display> display;
  if (server) {
    DisplayOptions options;
    options.vsync = false;
    display = OpenWindowDisplay(options, error);
  }
  std::unique_ptr<GlRenderer> renderer;
  if (display) renderer = GlRenderer::Create(display->ContextInfo(), error);
  if (!renderer) {
    if (noDraw) unsetenv("GALLIUM_NOOP");
    state.SkipWithError(error.c_str());
    return;
  }
  BusyScene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    BuildFrame(scene.renderWorld, scene.frame);
    renderer->Render(scene.frame, &scene.canvas, display->DrawableSize());
    state.PauseTiming();
    glFinish();
    display->Present();
    state.ResumeTiming();
  }
  const RenderStats& stats = renderer->Stats();
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["instances"] = stats.instances;
  state.counters["ui_quads"] = stats.canvasQuads;
  state.SetLabel(display->ContextInfo().renderer);
  state.SetComplexityN(state.range(0));
  renderer.reset();
  display.reset();
  if (noDraw) unsetenv("GALLIUM_NOOP");
}

void BM_BuildAndSubmit(benchmark::State& state) { BuildAndSubmit(state, false); }
void BM_BuildAndSubmitNoDraw(benchmark::State& state) { BuildAndSubmit(state, true); }
BENCHMARK(BM_BuildAndSubmit)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_BuildAndSubmitNoDraw)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond)->Complexity();

void BM_MipChain(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  std::vector<uint8_t> level0(static_cast<size_t>(side) * side * 4);
  for (size_t i = 0; i < level0.size(); ++i) level0[i] = static_cast<uint8_t>(i * 37);
  std::vector<uint8_t> levels[2];
  for (auto _ : state) {
    const uint8_t* above = level0.data();
    int w = side, h = side;
    for (int level = 1; level < FullMipLevels(side, side); ++level) {
      HalveImage(above, w, h, 4, levels[level % 2]);
      w = std::max(1, w / 2);
      h = std::max(1, h / 2);
      above = levels[level % 2].data();
    }
    benchmark::DoNotOptimize(above);
  }
  state.SetComplexityN(static_cast<int64_t>(side) * side);
}
BENCHMARK(BM_MipChain)->Arg(128)->Arg(512)->Arg(1024)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
