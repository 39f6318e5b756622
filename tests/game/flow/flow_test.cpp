#include <gtest/gtest.h>

#include <algorithm>

#include "game/flow/player_setting_store.h"
#include "game_harness.h"
#include "haptics/haptics.h"
#include "ui/toggle.h"

namespace {

using UIState = UI::UIManager::UIState;

// Boots into the given first level and waits until the menu's play button can be pressed.
void BootToMenu(GameHarness& g, std::vector<std::string> scenes = {"Level1", "Level2", "Level3"}) {
  ASSERT_TRUE(g.Boot([&] { Managers::SceneLoader::Instance()->SetAllScenes(scenes); })) << g.bootErrors;
  ASSERT_TRUE(g.RunUntil([&] { return g.InLevel(scenes[0]); }));
  g.Run(0.6f);  // the play button's 0.5 s entrance
}

void Press(GameHarness& g, engine::Component* widget) { ASSERT_TRUE(g.Tap(widget)); }

std::vector<std::string> Analytics() {
  std::vector<std::string> out;
  for (const auto& e : engine::Analytics::Global().RecentEvents()) {
    out.push_back(std::string(engine::ProgressionStatusName(e.status)) + " " + e.name);
  }
  return out;
}

TEST(Flow, PlayButtonStartsTheRace) {
  GameHarness g;
  BootToMenu(g);
  auto& ui = g.UIM();
  EXPECT_FALSE(ui.ALWAYSONCANVAS->joyStickCanvas->joyStick->entity().ActiveSelf());
  Press(g, ui.MENU->playButton.Get());
  EXPECT_EQ(g.GM().GameState(), GameStates::GAME);
  EXPECT_EQ(ui.CurrentUIState(), UIState::Game);
  EXPECT_EQ(Analytics(), (std::vector<std::string>{"start Level1"}));
  EXPECT_GT(g.Position("state GAME"), g.Position("state MENU"));
  EXPECT_EQ(ui.GAME->levelText->text, "Level 1");
  EXPECT_TRUE(ui.ALWAYSONCANVAS->joyStickCanvas->joyStick->entity().ActiveSelf());
  // The menu shrinks its button while it is no longer clickable, then hides.
  EXPECT_FALSE(ui.MENU->canvasGroup->interactable);
  EXPECT_TRUE(ui.MENU->canvas->entity().ActiveSelf());
  g.Run(0.4f);
  EXPECT_FALSE(ui.MENU->canvas->entity().ActiveSelf());
  g.Run(0.2f);
  EXPECT_NEAR(ui.GAME->levelArea->AnchoredPosition().y, -150.0f, 0.5f);
}

TEST(Flow, WinningSavesTheNextLevelAndNextLoadsIt) {
  GameHarness g;
  BootToMenu(g, {"Touch", "Level2"});
  auto& ui = g.UIM();
  Press(g, ui.MENU->playButton.Get());
  g.Run(1);  // racing
  engine::Entity* runner = g.world.FindEntity("Runner");
  runner->transform().SetPosition({0, 0, 20});  // into the finish trigger
  ASSERT_TRUE(g.RunUntil([&] { return g.GM().GameState() == GameStates::LEVELCOMPLETE; }, 1));
  EXPECT_EQ(Analytics(), (std::vector<std::string>{"start Level1", "complete Level1"}));
  EXPECT_EQ(Managers::SaveManager::Instance()->GetCurrentLevel(), 2);
  EXPECT_EQ(ui.CurrentUIState(), UIState::LevelComplete);
  g.Run(0.8f);  // the entrance: background to 0.25, button and title grown
  EXPECT_NEAR(ui.LEVELCOMPLETE->background->color.a, 0.25f, 0.01f);
  // Touching again does nothing: the trigger fires once.
  runner->transform().SetPosition({0, 0, 0});
  g.Run(0.1f);
  runner->transform().SetPosition({0, 0, 20});
  g.Run(0.1f);
  EXPECT_EQ(Analytics().size(), 2u);

  Press(g, ui.LEVELCOMPLETE->nextButton.Get());
  ASSERT_TRUE(g.RunUntil([&] { return g.InLevel("Level2"); }));
  EXPECT_EQ(g.GM().GameState(), GameStates::MENU);
  // The level-complete screen closes 0.5 s after the new level's MENU, across the load.
  EXPECT_TRUE(ui.LEVELCOMPLETE->canvas->entity().ActiveSelf());
  g.Run(0.35f);
  EXPECT_TRUE(ui.LEVELCOMPLETE->canvas->entity().ActiveSelf());
  g.Run(0.25f);
  EXPECT_FALSE(ui.LEVELCOMPLETE->canvas->entity().ActiveSelf());
  g.Run(0.5f);
  Press(g, ui.MENU->playButton.Get());
  EXPECT_EQ(Analytics().back(), "start Level2");
}

// A win right after the start: the level-complete screen's close (started when the race began)
// is still running when it opens, and must not hide it.
TEST(Flow, ScreenOpenedDuringItsOwnCloseStaysOpen) {
  GameHarness g;
  BootToMenu(g, {"Touch"});
  auto& ui = g.UIM();
  Press(g, ui.MENU->playButton.Get());
  g.world.FindEntity("Runner")->transform().SetPosition({0, 0, 20});
  ASSERT_TRUE(g.RunUntil([&] { return g.GM().GameState() == GameStates::LEVELCOMPLETE; }, 1));
  g.Run(1);
  EXPECT_TRUE(ui.LEVELCOMPLETE->canvas->entity().ActiveSelf());
  EXPECT_NEAR(ui.LEVELCOMPLETE->background->color.a, 0.25f, 0.01f);
  EXPECT_NEAR(ui.LEVELCOMPLETE->nextButton->transform().LocalScale().x, 1.0f, 0.01f);
}

TEST(Flow, LosingKeepsTheLevelAndTryAgainReloadsIt) {
  GameHarness g;
  g.storage->Preferences().SetInt("Level", 4);
  BootToMenu(g, {"Touch"});
  auto& ui = g.UIM();
  Press(g, ui.MENU->playButton.Get());
  g.Run(1);
  g.world.FindEntity("Runner")->transform().SetPosition({30, 0, 20});  // into the losing trigger
  ASSERT_TRUE(g.RunUntil([&] { return g.GM().GameState() == GameStates::GAMEOVER; }, 1));
  EXPECT_EQ(Analytics(), (std::vector<std::string>{"start Level4", "fail Level4"}));
  EXPECT_EQ(ui.CurrentUIState(), UIState::GameOver);
  EXPECT_TRUE(ui.GAMEOVER->canvasGroup->interactable);
  engine::Ref<engine::Entity> oldRunner(g.world.FindEntity("Runner"));
  Press(g, ui.GAMEOVER->tryAgainButton.Get());
  ASSERT_TRUE(g.RunUntil([&] { return !oldRunner && g.InLevel("Touch"); }));
  EXPECT_EQ(g.GM().GameState(), GameStates::MENU);
  EXPECT_EQ(Managers::SaveManager::Instance()->GetCurrentLevel(), 4);
}

TEST(Flow, OverlaySlidesAwayAfterTheRaceAndBack) {
  GameHarness g;
  BootToMenu(g, {"Touch", "Level2"});
  auto& ui = g.UIM();
  auto& currency = *ui.ALWAYSONCANVAS->currencyCanvasManager;
  auto& settings = *ui.ALWAYSONCANVAS->settingCanvasManager;
  Press(g, ui.MENU->playButton.Get());
  g.Run(1);
  g.world.FindEntity("Runner")->transform().SetPosition({0, 0, 20});
  ASSERT_TRUE(g.RunUntil([&] { return g.GM().GameState() == GameStates::LEVELCOMPLETE; }, 1));
  g.Run(0.6f);
  EXPECT_FALSE(currency.parent->ActiveSelf());
  EXPECT_NEAR(currency.currencyPanel->AnchoredPosition().x, 300.0f, 0.5f);
  EXPECT_FALSE(settings.parent->ActiveSelf());
  EXPECT_NEAR(settings.settingsButton->transform().Position().x, -150.0f, 0.5f);

  g.storage->SaveFile().SetInt("Currency", 75);
  Press(g, ui.LEVELCOMPLETE->nextButton.Get());
  ASSERT_TRUE(g.RunUntil([&] { return g.InLevel("Level2"); }));
  g.Run(0.6f);
  EXPECT_TRUE(currency.parent->ActiveSelf());
  EXPECT_NEAR(currency.currencyPanel->AnchoredPosition().x, -30.0f, 0.5f);
  EXPECT_EQ(currency.currencyText->text, "75");
  EXPECT_NEAR(settings.settingsButton->transform().Position().x, 50.0f, 0.5f);
  EXPECT_FALSE(settings.IsPanelOpened());
}

TEST(Flow, SettingsPanelSwitchesSoundAndVibrationAndTheyPersist) {
  auto storage = engine::Storage::OpenInMemory();
  {
    GameHarness g(storage.get());
    BootToMenu(g);
    auto& settings = *g.UIM().ALWAYSONCANVAS->settingCanvasManager;
    // A switch flipped while the panel is closed changes nothing.
    settings.soundToggle->SetIsOn(true);
    EXPECT_TRUE(Managers::PlayerSettingStore::IsSoundEnabled());
    settings.soundToggle->SetIsOnWithoutNotify(false);

    Press(g, settings.settingsButton.Get());
    EXPECT_TRUE(settings.IsPanelOpened());
    g.Run(0.35f);  // opened: interactable
    EXPECT_TRUE(settings.settingPanel->interactable);
    Press(g, settings.soundToggle.Get());
    EXPECT_FALSE(Managers::PlayerSettingStore::IsSoundEnabled());
    EXPECT_EQ(storage->Preferences().GetInt("IsSoundEnabled", 1), 0);
    EXPECT_TRUE(engine::AudioDevice::Get().IsPaused());  // the music pauses at once

    const uint64_t before = engine::Haptics::Global().RequestedCount();
    Press(g, settings.vibrationToggle.Get());
    EXPECT_FALSE(Managers::PlayerSettingStore::IsVibrationEnabled());
    Managers::VibrationManager::Instance()->VibrateLight();
    EXPECT_EQ(engine::Haptics::Global().RequestedCount(), before);
    EXPECT_TRUE(engine::AudioDevice::Get().IsPaused());  // vibration does not touch audio

    Press(g, settings.soundToggle.Get());  // and back on: the music resumes at once
    EXPECT_FALSE(engine::AudioDevice::Get().IsPaused());
    Press(g, settings.soundToggle.Get());
    EXPECT_TRUE(engine::AudioDevice::Get().IsPaused());

    Press(g, settings.closePanelButton.Get());
    EXPECT_FALSE(settings.IsPanelOpened());
  }
  // Next run: the switches show the stored settings and the audio starts paused.
  GameHarness g(storage.get());
  BootToMenu(g);
  auto& settings = *g.UIM().ALWAYSONCANVAS->settingCanvasManager;
  EXPECT_TRUE(settings.soundToggle->IsOn());
  EXPECT_TRUE(settings.vibrationToggle->IsOn());
  EXPECT_TRUE(engine::AudioDevice::Get().IsPaused());
}

}  // namespace

namespace {

// Wins the "Touch" fixture level: its runner is moved into the finish trigger.
void WinTouchLevel(GameHarness& g) {
  Press(g, g.UIM().MENU->playButton.Get());
  g.Run(0.2f);
  g.world.FindEntity("Runner")->transform().SetPosition({0, 0, 20});
  ASSERT_TRUE(g.RunUntil([&] { return g.GM().GameState() == GameStates::LEVELCOMPLETE; }, 1));
}

TEST(Flow, WinningAtTheLargestLevelNumberStaysThere) {
  GameHarness g;
  g.storage->Preferences().SetInt("Level", 2147483647);
  BootToMenu(g, {"Touch", "Level2"});
  WinTouchLevel(g);
  EXPECT_EQ(Analytics().back(), "complete Level2147483647");
  EXPECT_EQ(g.storage->Preferences().GetInt("Level", 0), 2147483647);
  g.Run(0.8f);  // the next button's entrance
  Press(g, g.UIM().LEVELCOMPLETE->nextButton.Get());
  // (2147483647 - 1) mod 2 = 0: the first scene again.
  ASSERT_TRUE(g.RunUntil([&] { return std::count(g.trace.begin(), g.trace.end(), "scene Touch") == 2 && g.InLevel("Touch"); }));
  EXPECT_EQ(Managers::SaveManager::Instance()->GetCurrentLevel(), 2147483647);
}

// A second tap on Next while the next level is still loading starts no second load.
TEST(Flow, SecondTapOnNextWhileLoadingDoesNothing) {
  GameHarness g;
  BootToMenu(g, {"Touch", "Level2"});
  WinTouchLevel(g);
  g.Run(0.8f);
  g.world.scenes().SetBuildBudget(1);  // one entity a frame: the load spans the second tap
  Press(g, g.UIM().LEVELCOMPLETE->nextButton.Get());
  ASSERT_FALSE(g.InLevel("Level2"));
  Press(g, g.UIM().LEVELCOMPLETE->nextButton.Get());
  ASSERT_FALSE(g.InLevel("Level2")) << "the second tap must land while the first load runs";
  ASSERT_TRUE(g.RunUntil([&] { return g.InLevel("Level2"); }));
  g.Run(1);
  EXPECT_EQ(std::count(g.trace.begin(), g.trace.end(), "scene Level2"), 1);
  EXPECT_EQ(std::count(g.trace.begin(), g.trace.end(), "state MENU"), 2);  // Touch's, then Level2's
  // Once loaded, the next request loads again.
  EXPECT_FALSE(Managers::SceneLoader::Instance()->IsLoading());
}

}  // namespace
