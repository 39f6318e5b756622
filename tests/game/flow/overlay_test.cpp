// The always-on overlay under quick taps: the joystick of the shipped main scene, the money
// counter and settings button across a quick return to MENU, and the settings panel tapped
// twice in a row.
#include <gtest/gtest.h>

#include "game/flow/player_setting_store.h"
#include "game_harness.h"
#include "ui/toggle.h"

namespace {

void BootToMenu(GameHarness& g, std::vector<std::string> scenes) {
  ASSERT_TRUE(g.Boot([&] {
    if (!scenes.empty()) Managers::SceneLoader::Instance()->SetAllScenes(scenes);
  })) << g.bootErrors;
  ASSERT_TRUE(g.RunUntil([&] { return g.InLevel(scenes.empty() ? "Level1" : scenes[0]); }));
  g.Run(0.6f);  // the play button's 0.5 s entrance
}

// The very first press of a run lands the ring under the thumb, and steering is measured from
// there: the shipped layout keeps the ring inactive (never laid out) until that press.
TEST(Overlay, ShippedJoystickFirstPressAfterPlayIsUnderTheThumb) {
  GameHarness g;
  g.world.assets().SetRoot(SCRAPRUSH_ASSETS_DIR);
  BootToMenu(g, {});
  ASSERT_TRUE(g.Tap(g.UIM().MENU->playButton.Get()));
  ASSERT_EQ(g.GM().GameState(), GameStates::GAME);
  auto& canvas = *g.UIM().ALWAYSONCANVAS->joyStickCanvas;
  EXPECT_TRUE(canvas.IsInWorkingState());
  engine::ui::Joystick& stick = *canvas.joyStick;
  engine::ui::RectTransform& ring = *stick.background;
  engine::ui::RectTransform& knob = *stick.handle;

  // 540 x 960 pixels, half the 1080 x 1920 reference: the ring's reach is 300 * 0.5 * 0.7 = 105
  // units, 52.5 pixels.
  const glm::vec2 thumb(400, 800);
  g.pointer.Press(thumb);
  g.Run(2 / 60.0f);
  ASSERT_TRUE(stick.IsHeld());
  EXPECT_NEAR(ring.ScreenCenter().x, thumb.x, 0.01f);
  EXPECT_NEAR(ring.ScreenCenter().y, thumb.y, 0.01f);
  EXPECT_NEAR(knob.ScreenCenter().x, thumb.x, 0.01f);
  EXPECT_NEAR(knob.ScreenCenter().y, thumb.y, 0.01f);

  g.pointer.MoveTo(thumb + glm::vec2(40, 0));  // 80 units to the right
  g.Run(2 / 60.0f);
  EXPECT_NEAR(stick.Horizontal(), 80.0f / 105.0f, 1e-3f);
  EXPECT_NEAR(stick.Vertical(), 0.0f, 1e-3f);
  EXPECT_NEAR(ring.ScreenCenter().x, thumb.x, 0.01f);
  EXPECT_NEAR(ring.ScreenCenter().y, thumb.y, 0.01f);
  EXPECT_NEAR(knob.ScreenCenter().x, thumb.x + 40, 0.01f);
  EXPECT_NEAR(knob.ScreenCenter().y, thumb.y, 0.01f);
  g.pointer.Release();
  g.Run(2 / 60.0f);
  EXPECT_EQ(stick.Direction(), glm::vec2(0.0f));
}

}  // namespace

namespace {

// Wins the "Touch" fixture level: its runner is moved into the finish trigger.
void Win(GameHarness& g) {
  ASSERT_TRUE(g.Tap(g.UIM().MENU->playButton.Get()));
  g.Run(0.2f);
  g.world.FindEntity("Runner")->transform().SetPosition({0, 0, 20});
  ASSERT_TRUE(g.RunUntil([&] { return g.GM().GameState() == GameStates::LEVELCOMPLETE; }, 1));
}

// Next pressed well inside the counter's and the settings button's 0.5 s slide out: the next
// level's MENU brings them back, and the end of the slide out must not hide them again.
TEST(Overlay, QuickReturnToMenuKeepsTheCounterAndSettingsButton) {
  GameHarness g;
  BootToMenu(g, {"Touch", "Level2"});
  auto& currency = *g.UIM().ALWAYSONCANVAS->currencyCanvasManager;
  auto& settings = *g.UIM().ALWAYSONCANVAS->settingCanvasManager;
  Win(g);
  g.Run(0.1f);  // the next button has grown enough to be hit
  ASSERT_TRUE(g.Tap(g.UIM().LEVELCOMPLETE->nextButton.Get()));
  ASSERT_TRUE(g.RunUntil([&] { return g.InLevel("Level2"); }, 0.3f)) << "the load must end inside the slide out";
  g.Run(1);
  EXPECT_TRUE(currency.IsOpen());
  EXPECT_TRUE(currency.parent->ActiveSelf());
  EXPECT_NEAR(currency.currencyPanel->AnchoredPosition().x, -30.0f, 0.5f);
  EXPECT_TRUE(settings.parent->ActiveSelf());
  EXPECT_NEAR(settings.settingsButton->transform().Position().x, 50.0f, 0.5f);
  // And the settings button still works.
  ASSERT_TRUE(g.Tap(settings.settingsButton.Get()));
  EXPECT_TRUE(settings.IsPanelOpened());
}

struct PanelLook {
  bool opened, interactable;
  float alpha, scale;
};
PanelLook LookOf(UI::SettingCanvasManager& s) {
  return {s.IsPanelOpened(), s.settingPanel->interactable, s.settingPanel->alpha,
          s.settingPanel->transform().LocalScale().x};
}

// Two taps on the settings button 50 ms apart: the second one wins, whichever way it goes, and
// the panel's look, flag and switches agree with it once the tweens have run.
TEST(Overlay, SettingsPanelTappedTwiceQuicklyEndsAsTheSecondTapSays) {
  struct Case {
    const char* name;
    bool startOpen;
    PanelLook end;
  };
  const Case cases[] = {
      {"open then close", false, {false, false, 0.0f, 0.0f}},
      {"close then open", true, {true, true, 1.0f, 1.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameHarness g;
    BootToMenu(g, {"Touch"});
    auto& settings = *g.UIM().ALWAYSONCANVAS->settingCanvasManager;
    if (c.startOpen) {
      ASSERT_TRUE(g.Tap(settings.settingsButton.Get()));
      g.Run(0.5f);
      ASSERT_TRUE(settings.settingPanel->interactable);
    }
    ASSERT_TRUE(g.Tap(settings.settingsButton.Get()));  // press and release: 2 frames
    g.Run(1 / 60.0f);                                   // 50 ms after the first
    ASSERT_TRUE(g.Tap(settings.settingsButton.Get()));
    g.Run(0.5f);
    const PanelLook look = LookOf(settings);
    EXPECT_EQ(look.opened, c.end.opened);
    EXPECT_EQ(look.interactable, c.end.interactable);
    EXPECT_NEAR(look.alpha, c.end.alpha, 1e-4f);
    EXPECT_NEAR(look.scale, c.end.scale, 1e-4f);

    // The sound switch: it writes the setting exactly when the panel is open, and otherwise
    // cannot be flipped at all, so it keeps showing what is stored.
    const bool soundBefore = Managers::PlayerSettingStore::IsSoundEnabled();
    glm::vec2 at;
    ASSERT_TRUE(engine::ui::ScriptedPointer::CenterOf(*engine::ui::RectTransform::Of(settings.soundToggle->entity()), at));
    g.pointer.Tap(at);
    g.RunUntil([&] { return g.pointer.Idle(); }, 1);
    EXPECT_EQ(Managers::PlayerSettingStore::IsSoundEnabled(), c.end.opened ? !soundBefore : soundBefore);
    EXPECT_EQ(settings.soundToggle->IsOn(), !Managers::PlayerSettingStore::IsSoundEnabled());
  }
}

}  // namespace
