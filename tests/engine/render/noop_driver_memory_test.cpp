// Frames drawn through Mesa's no-op driver (GALLIUM_NOOP), which keeps every buffer store made
// with glBufferData for the life of the process: a renderer that makes a new store for each
// frame's vertices grows there by that much a frame. Its own executable, since the driver
// reads the variable once, when it is first loaded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "core/world.h"
#include "render/graphics.h"
#include "render/particle_effect.h"
#include "scene_builder.h"
#include "window/virtual_display.h"

namespace engine {
namespace {

// The resident set in kB, from /proc/self/status.
long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  long value = 0;
  while (status >> key) {
    if (key == "VmRSS:" && status >> value) return value;
    status.ignore(4096, '\n');
  }
  return 0;
}

TEST(NoopDriverMemory, FramesWhoseVertexCountsChangeKeepTheirBufferStores) {
  setenv("GALLIUM_NOOP", "1", 1);
  std::string error;
  auto server = VirtualDisplay::Start({540, 960}, error);
  ASSERT_TRUE(server) << error;
  DisplayOptions options;
  options.vsync = false;
  auto display = OpenWindowDisplay(options, error);
  ASSERT_TRUE(display) << error;
  World world;
  Input input;
  auto graphics = Graphics::Create(world, *display, &input, error);
  ASSERT_TRUE(graphics) << error;
  test::AddCamera(world, {0, 2, -8}, {0, 2, 0});
  ParticleEffect* sparks = world.CreateEntity("sparks")->AddComponent<ParticleEffect>();
  sparks->maxParticles = ParticleEffect::kMaxParticles;
  sparks->lifetime = 10.0f;

  // 1,000 to 2,800 particles a frame: 20 to 56 kB of instances, a new size each frame.
  auto frames = [&](int from, int to) {
    for (int i = from; i < to; ++i) {
      sparks->Clear();
      sparks->burst = 1000 + (i % 7) * 300;
      sparks->Play();
      world.Frame(1.0f / 60.0f);
    }
  };
  frames(0, 200);
  const long settled = ResidentKb();
  frames(200, 1400);
  const long grown = ResidentKb() - settled;
  // A new store a frame would be about 45 MB by now.
  EXPECT_LT(grown, 4 * 1024) << "kB grown over 1,200 frames";
  unsetenv("GALLIUM_NOOP");
}

}  // namespace
}  // namespace engine
