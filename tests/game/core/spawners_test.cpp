/*
 * Drives the spawner base classes in a bare engine World and checks where, when and how many
 * objects they place. Fixture builds an inactive root with point children 10 units apart on x,
 * adds a CountingSpawner that records what was placed, then activates the root. The tests call
 * SpawnLoop with a count and a delay, step frames where time or destruction matters, and compare
 * the recorded list with the points. The last test uses a spawner that clones a template component
 * instead.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "game/core/spawners.h"

using namespace engine;
using namespace Structure::Pool_Spawner;

namespace {

// Spawns plain new entities and remembers what it placed.
struct CountingSpawner : SpawnerEntity {
  std::vector<Entity*> placed;
  int made = 0;
  // Counts every request for an object, so a test can tell "nothing made" from "made but not
  // placed".
  Entity* GetObject() override { return world().CreateEntity("obj" + std::to_string(made++)); }
  void OnSpawnDone(Entity* e) override { placed.push_back(e); }
};

struct Fixture {
  World w;
  CountingSpawner* spawner = nullptr;
  std::vector<SpawnPoint*> points;
  explicit Fixture(int pointCount) {
    Entity* root = w.CreateEntity("spawner");
    // Kept inactive until the points and the spawner are all attached, so activation finds the
    // complete set.
    root->SetActive(false);
    for (int i = 0; i < pointCount; ++i) {
      char name[16];  // (string concatenation here trips a false -Wrestrict in GCC 12 release builds)
      std::snprintf(name, sizeof name, "p%d", i);
      Entity* p = w.CreateEntity(name, root);
      p->transform().SetLocalPosition({static_cast<float>(i) * 10, 0, 0});
      points.push_back(p->AddComponent<SpawnPoint>());
    }
    spawner = root->AddComponent<CountingSpawner>();
    root->SetActive(true);
  }
  // Points sit 10 apart, so this value also names the point used: 20 means point 2.
  float X(size_t i) const { return spawner->placed[i]->transform().Position().x; }
};

TEST(Spawners, CyclesThroughThePointsAndKeepsItsPlace) {
  Fixture f(3);
  f.spawner->SpawnLoop(5, 0);
  ASSERT_EQ(f.spawner->placed.size(), 5u);  // all before the call returned
  const float expected[] = {0, 10, 20, 0, 10};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(f.X(i), expected[i]) << i;
  // Point 0 served spawns 0 and 3; it keeps the later one.
  EXPECT_EQ(f.points[0]->spawnObject.Get(), f.spawner->placed[3]);
  f.spawner->SpawnLoop(1, 0);
  EXPECT_EQ(f.X(5), 20);  // the next request goes on at point 2
  f.spawner->SpawnLoop(0, 0);
  EXPECT_EQ(f.spawner->placed.size(), 6u);
}

TEST(Spawners, WithADelayOnePerPause) {
  Fixture f(2);
  f.spawner->SpawnLoop(3, 0.5f);
  EXPECT_EQ(f.spawner->placed.size(), 1u);  // the first at once
  for (int i = 0; i < 20; ++i) f.w.Frame(0.025f);  // 0.5 s
  EXPECT_EQ(f.spawner->placed.size(), 2u);
  for (int i = 0; i < 20; ++i) f.w.Frame(0.025f);  // 1.0 s
  EXPECT_EQ(f.spawner->placed.size(), 3u);
  // Another full second brings nothing more: the loop ended with its third object.
  for (int i = 0; i < 40; ++i) f.w.Frame(0.025f);
  EXPECT_EQ(f.spawner->placed.size(), 3u);
}

TEST(Spawners, NoSpawnPointSpawnsNothing) {
  Fixture f(0);
  f.spawner->SpawnLoop(2, 0);
  EXPECT_TRUE(f.spawner->placed.empty());
  EXPECT_EQ(f.spawner->made, 0);
}

}  // namespace

namespace {

TEST(Spawners, DestroyedSpawnPointsArePassedOver) {
  Fixture f(3);
  f.w.Destroy(&f.points[1]->entity());
  f.w.Frame(0.016f);
  f.spawner->SpawnLoop(3, 0);
  ASSERT_EQ(f.spawner->placed.size(), 3u);
  // Point 1 (x = 10) drops out of the cycle, so the third spawn wraps back to point 0.
  const float expected[] = {0, 20, 0};
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(f.X(i), expected[i]) << i;
  EXPECT_EQ(f.points[0]->spawnObject.Get(), f.spawner->placed[2]);

  // With every point gone nothing is made or placed.
  f.w.Destroy(&f.points[0]->entity());
  f.w.Destroy(&f.points[2]->entity());
  f.w.Frame(0.016f);
  f.spawner->SpawnLoop(2, 0);
  EXPECT_EQ(f.spawner->placed.size(), 3u);
  // Still the three from before: the spawner asks for no object when it has no point to put it on.
  EXPECT_EQ(f.spawner->made, 3);
}

struct Crate : Component {};
// Clones a template component of its own choosing.
struct CrateSpawner : SpawnerComponentWithOutPool<Crate> {
  std::vector<Crate*> placed;
  void Use(Crate* tmpl) { SpawnObject = tmpl; }
  void OnSpawnDone(Crate* c) override { placed.push_back(c); }
};

TEST(Spawners, CloneSpawnerWhoseTemplateIsGoneSpawnsNothing) {
  World w;
  Entity* root = w.CreateEntity("spawner");
  w.CreateEntity("p", root)->AddComponent<SpawnPoint>();
  auto* spawner = root->AddComponent<CrateSpawner>();
  Entity* tmpl = w.CreateEntity("Crate", w.TemplateStorage());
  spawner->Use(tmpl->AddComponent<Crate>());
  spawner->SpawnLoop(1, 0);
  ASSERT_EQ(spawner->placed.size(), 1u);
  EXPECT_EQ(spawner->placed[0]->entity().Name(), "Crate");
  w.Destroy(tmpl);
  w.Frame(0.016f);
  // The spawn point still exists, so the missing template alone is what stops this request.
  spawner->SpawnLoop(1, 0);
  EXPECT_EQ(spawner->placed.size(), 1u);
}

}  // namespace
