// A pooled piece thrown loose becomes a root of its scene; in play that must cost no heap block,
// however many entities were made since the level started (pools that grew, effects spawned).
// Its own executable, since the counting allocator replaces the global operator new.
#include <gtest/gtest.h>

#include "allocation_counter.h"
#include "core/world.h"

using namespace engine;

namespace {

TEST(RootAllocations, EntitiesMadeAfterTheStartBecomeRootsWithoutAllocating) {
  World world;
  const SceneId level = world.CreateScene("Level");
  world.ActivateScene(level);
  Entity* pool = world.CreateEntityIn(level, "pool");
  // Far more entities than the scene had when it started, parked under the pool.
  std::vector<Entity*> pieces;
  for (int i = 0; i < 1000; ++i) pieces.push_back(world.CreateEntity("piece", pool));

  const uint64_t before = bench::Allocations();
  for (Entity* piece : pieces) piece->SetParent(nullptr, true);
  EXPECT_EQ(bench::Allocations() - before, 0u);
  EXPECT_EQ(world.Roots(level).size(), 1001u);
}

}  // namespace
