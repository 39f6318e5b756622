// Steady play allocates nothing in the physics world, crashes included. Its own executable,
// since the counting allocator replaces the global operator new.
#include <gtest/gtest.h>

#include <vector>

#include "allocation_counter.h"
#include "core/entity.h"
#include "core/world.h"
#include "physics/physics_world.h"
#include "physics/rigid_body.h"
#include "physics/shape_colliders.h"

using namespace engine;

namespace {

// Pooled pieces: each is made active once (its clone), then parked inactive, so their physics
// records exist while only a few are ever in the world at once. A crash that throws many of them
// in at once must not grow any of the world's lists.
TEST(PhysicsAllocations, PiecesParkedAfterTheirFirstAttachReturnWithoutAllocating) {
  World world;
  PhysicsWorld& physics = PhysicsWorld::Of(world);
  physics.SetGravity(glm::vec3(0.0f));
  world.Frame(0.02f);
  // More pieces than any list's starting room; far apart, so that no pairs form.
  constexpr int kPieces = 700;
  std::vector<Entity*> pieces;
  for (int i = 0; i < kPieces; ++i) {
    Entity* e = world.CreateEntity("piece");
    e->transform().SetPosition(glm::vec3(10.0f * static_cast<float>(i), 0.0f, 0.0f));
    e->AddComponent<BoxCollider>();
    e->AddComponent<RigidBody>();
    e->SetActive(false);
    pieces.push_back(e);
  }
  world.Frame(0.02f);
  ASSERT_EQ(physics.BodyCount(), 0u);

  const uint64_t before = bench::Allocations();
  for (Entity* e : pieces) e->SetActive(true);
  world.Frame(0.02f);
  world.Frame(0.02f);
  EXPECT_EQ(bench::Allocations() - before, 0u);
  EXPECT_EQ(physics.BodyCount(), static_cast<size_t>(kPieces));
  EXPECT_EQ(physics.ColliderCount(), static_cast<size_t>(kPieces));
}

// A racer's trigger switched off in a crowd of pieces owes an exit to both sides of every pair.
TEST(PhysicsAllocations, ATriggerLeavingACrowdOwesItsExitsWithoutAllocating) {
  World world;
  PhysicsWorld& physics = PhysicsWorld::Of(world);
  physics.SetGravity(glm::vec3(0.0f));
  Entity* trigger = world.CreateEntity("trigger");
  auto* zone = trigger->AddComponent<BoxCollider>();
  zone->size = glm::vec3(40.0f, 2.0f, 40.0f);
  zone->isTrigger = true;
  // Ten by ten pieces inside it, apart from each other.
  constexpr int kSide = 10;
  for (int x = 0; x < kSide; ++x) {
    for (int z = 0; z < kSide; ++z) {
      Entity* e = world.CreateEntity("piece");
      e->transform().SetPosition(glm::vec3(2.0f * static_cast<float>(x - kSide / 2), 0.0f, 2.0f * static_cast<float>(z - kSide / 2)));
      e->AddComponent<BoxCollider>()->size = glm::vec3(0.5f);
      e->AddComponent<RigidBody>();
    }
  }
  world.Frame(0.02f);
  world.Frame(0.02f);
  ASSERT_EQ(physics.TriggerPairCount(), static_cast<size_t>(kSide * kSide));

  const uint64_t before = bench::Allocations();
  trigger->SetActive(false);
  world.Frame(0.02f);
  EXPECT_EQ(bench::Allocations() - before, 0u);
  EXPECT_EQ(physics.TriggerPairCount(), 0u);
}

}  // namespace
