// Pieces thrown in a racer's colours move into batches that did not exist at load: that costs no
// heap allocation while the render world's stock of spare batches lasts, and the stock is full
// again once a level has started, whatever its load took from it. Its own executable,
// since the counting allocator replaces the global operator new.
#include <gtest/gtest.h>

#include <vector>

#include "allocation_counter.h"
#include "core/scene_manager.h"
#include "core/world.h"
#include "render/render_world.h"
#include "scene_builder.h"

namespace engine {
namespace {

TEST(RenderWorldAllocations, NewBatchesAndTheirMembersComeFromTheStock) {
  World world;
  RenderWorld rw(world);
  // Colours made at load, as a level's racer materials are.
  std::vector<AssetRef<Material>> colours;
  for (int i = 0; i < 24; ++i) colours.push_back(MakeMaterial({i / 24.0f, 0.2f, 0.7f, 1}));
  const AssetRef<Material> grey = MakeMaterial({0.5f, 0.5f, 0.5f, 1});
  std::vector<Renderer*> pieces;
  for (int i = 0; i < 480; ++i) {
    const BuiltinMesh mesh = i % 2 ? BuiltinMesh::Box : BuiltinMesh::Sphere;
    pieces.push_back(test::AddShape(world, mesh, {i % 20, 0, i / 20}, glm::vec3(0.3f), grey));
  }
  // The level's own looks at load: more new batches than the stock holds.
  for (int i = 0; i < 100; ++i) test::AddShape(world, BuiltinMesh::Box, {i, 5, 0}, glm::vec3(1), MakeMaterial({0, 0, i / 100.0f, 1}));
  world.scenes().OnSceneActivating.Raise("Level");
  world.Frame(1.0f / 60.0f);  // the level's first frame fills the stock again
  const size_t batchesAtLoad = rw.Batches().size();

  // Thrown: each piece takes one of the colours, 20 pieces to a colour and mesh.
  const uint64_t before = bench::Allocations();
  for (size_t i = 0; i < pieces.size(); ++i) pieces[i]->SetMaterial(colours[i / 20]);
  const uint64_t allocations = bench::Allocations() - before;

  EXPECT_EQ(allocations, 0u);
  EXPECT_EQ(rw.Batches().size(), batchesAtLoad + 48);
  EXPECT_EQ(rw.RendererCount(), pieces.size() + 100);
}

}  // namespace
}  // namespace engine
