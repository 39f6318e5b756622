// The racer spawner: Spawns has 5 points at x = -20, -10, 0, 10, 20 (z = -20) for the user and
// 3 rivals; Crowd has 2 points (x = -10, 10) for the user and 5 rivals.
#include <gtest/gtest.h>

#include <set>

#include "../racers/racing_harness.h"
#include "game/rivals/player_spawner.h"

namespace {

using Lines = std::vector<std::string>;

TEST(Spawner, EachRacerOnItsOwnPointTheUserAnnounced) {
  Racing r;
  Players::UserPlayer* announced = nullptr;
  auto spawned = engine::Delegate<void(Players::UserPlayer*)>::From([&](Players::UserPlayer* u) { announced = u; });
  Players::PlayerSpawner::OnPlayerSpawnDone.Subscribe(spawned);
  const bool loaded = r.Load("Spawns");
  r.Frames(1);
  Players::PlayerSpawner::OnPlayerSpawnDone.Unsubscribe(spawned);
  ASSERT_TRUE(loaded) << r.g.bootErrors;
  Players::PlayerSpawner* spawner = r.Level().PlayerSpawner.Get();
  ASSERT_EQ(spawner->SpawnedPlayers().size(), 4u);
  auto* user = dynamic_cast<Players::UserPlayer*>(spawner->SpawnedPlayers()[0]);
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(announced, user);
  EXPECT_EQ(r.g.GM().userPlayer.Get(), user);
  EXPECT_EQ(r.Level().userPlayer.Get(), user);
  std::set<float> xs;
  for (auto* racer : spawner->SpawnedPlayers()) {
    xs.insert(racer->transform().Position().x);
    EXPECT_EQ(racer->transform().Position().z, -20);
    EXPECT_EQ(racer->transform().Rotation(), glm::quat(1, 0, 0, 0));
  }
  EXPECT_EQ(xs.size(), 4u) << "distinct points";
  ASSERT_EQ(spawner->GetEnemies().size(), 3u);
  EXPECT_EQ(spawner->GetEnemies()[0]->entity().Name(), "Enemy1");
  EXPECT_EQ(spawner->GetEnemies()[2]->entity().Name(), "Enemy3");
  EXPECT_EQ(spawner->GetTotalPlayerCount(), 4);
  EXPECT_EQ(r.Trace("spawn"),
            (Lines{"spawn User Skateboard", "spawn Enemy1 Skateboard", "spawn Enemy2 Skateboard", "spawn Enemy3 Skateboard"}));
  EXPECT_EQ(r.Trace("vehicle").size(), 4u);
  EXPECT_GT(r.g.Position("vehicle Enemy3 Skateboard"), r.g.Position("spawn Enemy3 Skateboard"));
}

// The racers are cloned once the level is built and before it runs: they wait dormant in the
// level's scene, and those same entities are the racers spawned when the level starts.
TEST(Spawner, RacersAreClonedWhileTheLevelLoadsAndSpawnedWhenItStarts) {
  Racing r;
  std::vector<engine::Ref<engine::Entity>> dormant;
  auto built = engine::Delegate<void(const std::string&, engine::SceneId)>::From([&](const std::string&, engine::SceneId scene) {
    for (engine::Entity* root : r.g.world.Roots(scene)) {
      if (root->FindComponent<Players::PlayerBase>()) {
        EXPECT_FALSE(root->ActiveInHierarchy()) << root->Name();
        dormant.push_back(root);
      }
    }
  });
  ASSERT_TRUE(r.g.Boot([&] {
    Managers::SceneLoader::Instance()->SetAllScenes({"Spawns"});
    r.g.world.scenes().OnSceneBuilt.Subscribe(built);  // after the scene loader's
  })) << r.g.bootErrors;
  ASSERT_TRUE(r.g.RunUntil([&] { return r.g.InLevel("Spawns"); }, 5));
  r.Frames(1);
  r.g.world.scenes().OnSceneBuilt.Unsubscribe(built);
  Players::PlayerSpawner* spawner = r.Level().PlayerSpawner.Get();
  ASSERT_EQ(dormant.size(), 4u);
  ASSERT_EQ(spawner->SpawnedPlayers().size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(&spawner->SpawnedPlayers()[i]->entity(), dormant[i].Get()) << i;
  EXPECT_EQ(r.Trace("spawn"),
            (Lines{"spawn User Skateboard", "spawn Enemy1 Skateboard", "spawn Enemy2 Skateboard", "spawn Enemy3 Skateboard"}));
}

// Six racers for two points: the racers left over start beside the points, in a row along each
// point's right, and the spawner says so.
TEST(Spawner, WithTooFewPointsTheRestStartBesideThem) {
  Racing r;
  std::vector<std::string> warnings;
  auto previous = engine::Log::SetSink([&](engine::LogLevel level, std::string_view line) {
    if (level == engine::LogLevel::Warning) warnings.emplace_back(line);
  });
  engine::Log::SetForcedOn(true);  // the game manager switches the log off at its start
  const bool loaded = r.Load("Crowd");
  r.Frames(1);
  engine::Log::SetForcedOn(false);
  engine::Log::SetSink(previous);
  ASSERT_TRUE(loaded) << r.g.bootErrors;
  Players::PlayerSpawner* spawner = r.Level().PlayerSpawner.Get();
  ASSERT_EQ(spawner->SpawnedPlayers().size(), 6u);
  std::multiset<float> xs;
  for (auto* racer : spawner->SpawnedPlayers()) xs.insert(racer->transform().Position().x);
  EXPECT_EQ(xs, (std::multiset<float>{-10, -7, -4, 10, 13, 16}));
  ASSERT_EQ(warnings.size(), 4u);
  EXPECT_NE(warnings[0].find("starts beside"), std::string::npos) << warnings[0];
}

TEST(Spawner, WithTheUserSwitchedOffNobodyIsAnnounced) {
  Racing r;
  int announced = 0;
  auto spawned = engine::Delegate<void(Players::UserPlayer*)>::From([&](Players::UserPlayer*) { ++announced; });
  Players::PlayerSpawner::OnPlayerSpawnDone.Subscribe(spawned);
  const bool loaded = r.Load("NoUser");
  r.Frames(1);
  Players::PlayerSpawner::OnPlayerSpawnDone.Unsubscribe(spawned);
  ASSERT_TRUE(loaded) << r.g.bootErrors;
  EXPECT_EQ(announced, 0);
  EXPECT_EQ(r.g.GM().userPlayer.Get(), nullptr);
  EXPECT_EQ(r.Level().PlayerSpawner->SpawnedPlayers().size(), 3u);
  EXPECT_EQ(r.Level().PlayerSpawner->GetTotalPlayerCount(), 4);
}

}  // namespace
