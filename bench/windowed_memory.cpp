// Where a windowed run's memory goes before the game loads anything: the peak resident size
// (what `--stats` reports as "peak memory") after each step of bringing up the window and the
// renderer, in one process, on whatever GL driver is there (Mesa's llvmpipe under the private
// Xvfb this starts when there is no DISPLAY). A scenario, not a timing: it prints its figures.
//
//   bench_windowed_memory [--gles]
//
// The last line is the floor a windowed game has on this driver with an almost empty scene;
// the game's own windowed `--stats` peak minus it is what the game's content costs.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "core/world.h"
#include "render/camera.h"
#include "render/canvas_draw_list.h"
#include "render/graphics.h"
#include "render/light.h"
#include "render/material.h"
#include "render/renderer.h"
#include "window/display.h"
#include "window/virtual_display.h"

namespace {

using namespace engine;

double PeakMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Resident memory now, split as the kernel counts it: file-backed pages (shared libraries)
// and anonymous ones (heaps, the driver's and ours).
std::string ResidentNow() {
  std::ifstream status("/proc/self/status");
  std::string line, file, anon;
  while (std::getline(status, line)) {
    if (line.rfind("RssFile:", 0) == 0) file = line.substr(8);
    if (line.rfind("RssAnon:", 0) == 0) anon = line.substr(8);
  }
  auto trim = [](std::string s) { return s.erase(0, s.find_first_not_of(" \t")); };
  return "files " + trim(file) + ", anonymous " + trim(anon);
}

void Report(const char* step) { std::printf("%-52s peak %6.1f MB   (now: %s)\n", step, PeakMb(), ResidentNow().c_str()); }

Entity* AddBox(World& world, glm::vec3 at, glm::vec3 scale, Color color) {
  Entity* e = world.CreateEntity("box");
  e->transform().SetLocalPosition(at);
  e->transform().SetLocalScale(scale);
  Renderer* r = e->AddComponent<Renderer>();
  r->SetMesh(MeshRef::Builtin(BuiltinMesh::Box));
  r->SetMaterial(MakeMaterial(color));
  return e;
}

}  // namespace

int main(int argc, char** argv) {
  bool gles = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--gles") == 0) {
      gles = true;
    } else {
      std::fprintf(stderr, "bench_windowed_memory: unknown argument '%s' (usage: bench_windowed_memory [--gles])\n", argv[i]);
      return 2;
    }
  }
  Report("process start");

  std::string error;
  std::unique_ptr<VirtualDisplay> server;
  if (!std::getenv("DISPLAY")) {
    server = VirtualDisplay::Start({540, 960}, error);
    if (!server) {
      std::fprintf(stderr, "bench_windowed_memory: %s\n", error.c_str());
      return 1;
    }
  }
  RegisterRenderComponents();
  DisplayOptions options;
  options.gles = gles;
  options.vsync = false;
  auto display = OpenWindowDisplay(options, error);
  if (!display) {
    std::fprintf(stderr, "bench_windowed_memory: %s\n", error.c_str());
    return 1;
  }
  std::printf("driver: %s\n", display->ContextInfo().renderer.c_str());
  Report("window and GL context open");

  World world;
  Input input;
  CanvasDrawList canvas;
  auto graphics = Graphics::Create(world, *display, &input, error);
  if (!graphics) {
    std::fprintf(stderr, "bench_windowed_memory: %s\n", error.c_str());
    return 1;
  }
  graphics->SetCanvas(&canvas);
  Report("renderer ready (programs linked)");

  world.Frame(1.0f / 60.0f);
  Report("one empty frame drawn");

  // A lit, shadowed ground and a few boxes, and a canvas rect: every program the game uses
  // is drawn with at least once, so the driver has compiled what it compiles lazily.
  Entity* cam = world.CreateEntity("camera");
  cam->transform().SetLocalPosition({0, 4, -8});
  cam->transform().LookAt({0, 0, 2});
  cam->AddComponent<Camera>();
  world.CreateEntity("sun")->AddComponent<DirectionalLight>()->transform().SetLocalEulerAngles({50, 30, 0});
  world.CreateEntity("environment")->AddComponent<Environment>();
  AddBox(world, {0, -0.05f, 10}, {20, 0.1f, 40}, {0.6f, 0.7f, 0.5f, 1});
  for (int i = 0; i < 8; ++i) AddBox(world, {i - 4.0f, 0.5f, 2.0f + i}, glm::vec3(0.8f), {0.1f * i, 0.9f - 0.1f * i, 0.4f, 1});
  CanvasQuad rect;
  rect.corners[0] = {20, 20};
  rect.corners[1] = {200, 20};
  rect.corners[2] = {200, 80};
  rect.corners[3] = {20, 80};
  rect.color = {0.2f, 0.3f, 0.9f, 1};
  canvas.Add(rect);
  for (int i = 0; i < 10; ++i) world.Frame(1.0f / 60.0f);
  Report("a lit, shadowed scene and a canvas drawn");
  return 0;
}
