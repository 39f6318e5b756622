#include <gtest/gtest.h>

#include "game/flow/level_info.h"
#include "game_harness.h"

namespace {

TEST(Startup, MainSceneThenTheLevelBehindTheLoadingScreen) {
  GameHarness g;
  ASSERT_TRUE(g.Boot()) << g.bootErrors;
  // After the main scene's creation: screens hidden, loading screen up, overlay hidden.
  auto* loading = g.world.FindLoadedComponent<Managers::SceneLoaders::LoadingSceneManager>();
  ASSERT_NE(loading, nullptr);
  EXPECT_EQ(loading->canvasGroup->alpha, 1.0f);
  EXPECT_FALSE(g.UIM().ALWAYSONCANVAS->entity().ActiveSelf());
  EXPECT_FALSE(g.UIM().MENU->canvas->entity().ActiveSelf());
  EXPECT_EQ(g.UIM().CurrentUIState(), UI::UIManager::UIState::None);

  ASSERT_TRUE(g.RunUntil([&] { return g.InLevel("Level1"); }));
  g.Run(0.1f);
  EXPECT_FALSE(engine::Log::Enabled());  // the game manager switched the log off
  EXPECT_EQ(g.trace, (std::vector<std::string>{"scene Level1", "state MENU"}));
  EXPECT_EQ(g.GM().GameState(), GameStates::MENU);
  EXPECT_EQ(g.UIM().CurrentUIState(), UI::UIManager::UIState::Menu);
  EXPECT_TRUE(g.UIM().MENU->canvas->entity().ActiveInHierarchy());
  // The level replaced the main scene's content; the managers, screens and overlay stayed.
  EXPECT_EQ(g.world.FindEntity("Scenery"), nullptr);
  EXPECT_NE(g.world.FindEntity("Managers"), nullptr);
  EXPECT_EQ(loading->canvasGroup->alpha, 0.0f);
  EXPECT_TRUE(g.UIM().ALWAYSONCANVAS->entity().ActiveSelf());
  EXPECT_FLOAT_EQ(loading->slider->Value(), 1.0f);
  // The level context took the car-piece pool.
  auto* info = g.world.FindLoadedComponent<LevelInfo>();
  EXPECT_TRUE(info->GetCollectableCarPiecePool());
  EXPECT_EQ(g.GM().levelInfo.Get(), info);
  // The music started by its play-on-start flag.
  EXPECT_EQ(engine::AudioDevice::Get().SourceCount(), 1u);
}

TEST(Startup, SavedLevelPicksTheSceneAndWrapsAround) {
  struct Case {
    int saved;
    const char* scene;
  };
  // Three level scenes: levels past the end start over; a damaged number below 1 plays level 1.
  const Case cases[] = {{1, "Level1"}, {3, "Level3"}, {4, "Level1"}, {5, "Level2"}, {12, "Level3"}, {0, "Level1"}, {-3, "Level1"}};
  for (const Case& c : cases) {
    GameHarness g;
    g.storage->Preferences().SetInt("Level", c.saved);
    ASSERT_TRUE(g.Boot());
    EXPECT_TRUE(g.RunUntil([&] { return g.InLevel(c.scene); })) << "saved level " << c.saved;
  }
}

TEST(Startup, BrokenLevelSceneIsReportedNotWaitedOn) {
  GameHarness g;
  std::string failed;
  Managers::SceneLoader::OnLoadFailed.Subscribe(
      engine::Delegate<void(const std::string&, const engine::LoadErrors&)>::From(
          [&](const std::string& name, const engine::LoadErrors&) { failed = name; }));
  ASSERT_TRUE(g.Boot([&] { Managers::SceneLoader::Instance()->SetAllScenes({"Missing"}); }));
  EXPECT_TRUE(g.RunUntil([&] { return !failed.empty(); }, 2));
  EXPECT_EQ(failed, "Missing");
}

}  // namespace
