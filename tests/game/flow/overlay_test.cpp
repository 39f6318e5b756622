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
