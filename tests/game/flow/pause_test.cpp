// The race's pause on the shipped main scene: Esc (or the back button, or the window losing its
// focus) stops game time and pauses the sounds where they are, Esc again gives both back; the
// panel's switches write the settings; restart plays the level again; Enter presses the screen's
// main button; the steering hint goes once the player steers.
#include <gtest/gtest.h>

#include "game/flow/audio_manager.h"
#include "game/flow/player_setting_store.h"
#include "game/racers/player_base.h"
#include "game/ui/pause_canvas_manager.h"
#include "game/ui/steering_hint.h"
#include "game_harness.h"
#include "ui/toggle.h"

namespace {

using UI::CanvasManagers::PauseCanvasManager;

class Pause : public ::testing::Test {
 protected:
  void SetUp() override {
    g.world.assets().SetRoot(SCRAPRUSH_ASSETS_DIR);
    ASSERT_TRUE(g.Boot()) << g.bootErrors;
    ASSERT_TRUE(g.RunUntil([&] { return g.InLevel("Level1"); }));
    g.Run(0.6f);  // the play button's entrance
    pause = g.world.FindLoadedComponent<PauseCanvasManager>();
    ASSERT_NE(pause, nullptr);
    music = Managers::Audio::AudioManager::Instance()->GetSound("music")->Source();
    ASSERT_NE(music, nullptr);
  }
  void Press(engine::Key key) { g.PressKey(key); }
  void Play() {
    Press(engine::Key::Enter);
    ASSERT_EQ(g.GM().GameState(), GameStates::GAME);
    g.Run(1.0f);  // the race is under way
  }
  bool PanelShown() const { return pause->canvas->entity().ActiveInHierarchy(); }
  glm::vec3 UserPosition() {
    return g.GM().userPlayer->entity().transform().Position();
  }

  GameHarness g;
  PauseCanvasManager* pause = nullptr;
  engine::AudioSource* music = nullptr;
};

TEST_F(Pause, EscFreezesGameTimeAndPausesTheSoundsWhereTheyAreAndEscAgainResumes) {
  Play();
  ASSERT_TRUE(music->IsPlaying());
  Press(engine::Key::Escape);
  ASSERT_TRUE(pause->IsPaused());
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(g.world.time().TimeScale(), 0.0f);
  EXPECT_TRUE(music->IsPaused()) << "paused, not stopped";
  const double gameTime = g.world.time().GameTime();
  const double musicAt = music->Position();
  const glm::vec3 at = UserPosition();
  g.Run(2.0f);
  EXPECT_EQ(g.world.time().GameTime(), gameTime);
  EXPECT_EQ(music->Position(), musicAt);
  EXPECT_EQ(UserPosition(), at);
  EXPECT_TRUE(music->IsPaused());

  Press(engine::Key::Escape);
  EXPECT_FALSE(pause->IsPaused());
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(g.world.time().TimeScale(), 1.0f);
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_NEAR(music->Position(), musicAt, 0.05) << "resumed where it was, not from the start";
  g.Run(0.5f);
  EXPECT_GT(g.world.time().GameTime(), gameTime + 0.4);
  EXPECT_GT(music->Position(), musicAt + 0.4);
}

TEST_F(Pause, TheBackButtonPausesAndResumeTaps) {
  Play();
  Press(engine::Key::Back);
  ASSERT_TRUE(pause->IsPaused());
  ASSERT_TRUE(g.Tap(pause->resumeButton.Get()));
  EXPECT_FALSE(pause->IsPaused());
  EXPECT_EQ(g.world.time().TimeScale(), 1.0f);
  // The pause button is back, and a tap on it pauses again.
  ASSERT_TRUE(g.Tap(pause->pauseButton.Get()));
  EXPECT_TRUE(pause->IsPaused());
}

TEST_F(Pause, FocusLossPausesOnlyDuringARace) {
  g.LoseFocus();
  g.Run(2 / 60.0f);
  EXPECT_FALSE(pause->IsPaused()) << "on the menu";
  EXPECT_EQ(g.world.time().TimeScale(), 1.0f);
  Press(engine::Key::Escape);
  EXPECT_FALSE(pause->IsPaused()) << "Esc on the menu";
  Play();
  g.LoseFocus();
  g.Run(2 / 60.0f);
  EXPECT_TRUE(pause->IsPaused());
  EXPECT_EQ(g.world.time().TimeScale(), 0.0f);
  g.LoseFocus();  // losing it again while paused changes nothing
  g.Run(2 / 60.0f);
  EXPECT_TRUE(pause->IsPaused());
}

// Sound switched off on the pause panel stays off after resuming: the race's pause and the
// setting's are kept apart.
TEST_F(Pause, ThePanelSwitchesWriteTheSettingsAndResumeKeepsSoundOff) {
  Play();
  Press(engine::Key::Escape);
  ASSERT_TRUE(pause->IsPaused());
  EXPECT_FALSE(pause->soundToggle->IsOn());
  ASSERT_TRUE(g.Tap(pause->soundToggle.Get()));
  EXPECT_FALSE(Managers::PlayerSettingStore::IsSoundEnabled());
  EXPECT_TRUE(engine::AudioDevice::Get().IsPaused());
  ASSERT_TRUE(g.Tap(pause->vibrationToggle.Get()));
  EXPECT_FALSE(Managers::PlayerSettingStore::IsVibrationEnabled());
  EXPECT_FALSE(Managers::VibrationManager::Instance()->IsVibrationEnabled());

  Press(engine::Key::Escape);
  EXPECT_FALSE(pause->IsPaused());
  EXPECT_TRUE(engine::AudioDevice::Get().IsPaused());
  EXPECT_TRUE(music->IsHeld()) << "playing again, but held silent by the sound setting";
  // The settings panel shows what the pause panel wrote.
  auto& settings = *g.UIM().ALWAYSONCANVAS->settingCanvasManager;
  ASSERT_TRUE(g.Tap(settings.settingsButton.Get()));
  EXPECT_TRUE(settings.soundToggle->IsOn());
  EXPECT_TRUE(settings.vibrationToggle->IsOn());
}

TEST_F(Pause, RestartPlaysTheSameLevelAgainWithTimeRunning) {
  Play();
  Press(engine::Key::Escape);
  ASSERT_TRUE(g.Tap(pause->restartButton.Get()));
  EXPECT_FALSE(pause->IsPaused());
  EXPECT_EQ(g.world.time().TimeScale(), 1.0f);
  g.trace.clear();
  ASSERT_TRUE(g.RunUntil([&] { return g.Position("state MENU") >= 0; }, 10));
  EXPECT_GE(g.Position("scene Level1"), 0);
  EXPECT_FALSE(PanelShown());
  EXPECT_TRUE(music->IsPlaying());
}

TEST_F(Pause, EnterPressesTheMainButtonOfEachScreen) {
  Press(engine::Key::Space);
  EXPECT_EQ(g.GM().GameState(), GameStates::GAME) << "PLAY on the menu";
  g.Run(0.5f);
  Press(engine::Key::Escape);
  ASSERT_TRUE(pause->IsPaused());
  Press(engine::Key::Enter);
  EXPECT_FALSE(pause->IsPaused()) << "resume on the pause panel";
  g.GM().SetState(GameStates::GAMEOVER);
  g.Run(0.1f);
  g.trace.clear();
  Press(engine::Key::Enter);  // try again
  ASSERT_TRUE(g.RunUntil([&] { return g.Position("state MENU") >= 0; }, 10));
  EXPECT_GE(g.Position("scene Level1"), 0);
}

TEST_F(Pause, TheSteeringHintGoesOnceThePlayerSteersAndComesBackNextRace) {
  auto* hint = g.world.FindLoadedComponent<UI::SteeringHint>();
  ASSERT_NE(hint, nullptr);
  Play();
  EXPECT_TRUE(hint->hint->ActiveInHierarchy());
  g.Run(1.0f);
  EXPECT_TRUE(hint->hint->ActiveInHierarchy()) << "not steered yet";
  g.HoldKey(engine::Key::Left, true);
  g.Run(0.2f);
  g.HoldKey(engine::Key::Left, false);
  g.Run(0.2f);
  EXPECT_FALSE(hint->hint->ActiveSelf());
  g.GM().SetState(GameStates::GAMEOVER);
  g.Run(0.1f);
  g.GM().LoadNextLevel();
  ASSERT_TRUE(g.RunUntil([&] { return g.InLevel("Level1") && g.GM().GameState() == GameStates::MENU; }, 10));
  EXPECT_TRUE(hint->hint->ActiveSelf());
}

}  // namespace
