// The built-in player over the shipped game: its thumb on the shipped joystick steers the user's
// racer the way it drags on the screen, and its decisions repeat exactly for a seed.
#include <gtest/gtest.h>

#include <algorithm>

#include "../game/flow/game_harness.h"
#include "core/random.h"
#include "game/racers/player_base.h"
#include "game/ui/state_screens.h"
#include "joystick_hand.h"
#include "run_game.h"
#include "scratch_folder.h"
#include "nav/navigation_world.h"
#include "render/camera.h"
#include "ui/joystick.h"

namespace {

// The shipped main scene, booted into its first level and started with the play button.
class ShippedRace : public ::testing::Test {
 protected:
  void SetUp() override {
    g.world.assets().SetRoot(SCRAPRUSH_ASSETS_DIR);
    ASSERT_TRUE(g.Boot()) << g.bootErrors;
    ASSERT_TRUE(g.RunUntil([&] { return g.GM().levelInfo && g.GM().userPlayer; }, 20));
    g.Run(0.8f);  // the play button grows in
    ASSERT_TRUE(g.Tap(g.UIM().MENU->playButton.Get()));
    ASSERT_EQ(g.GM().GameState(), GameStates::GAME);
    g.Run(0.2f);
  }
  engine::Transform& User() { return g.GM().userPlayer->transform(); }
  const engine::ui::Joystick& Stick() { return *g.UIM().ALWAYSONCANVAS->joyStickCanvas->joyStick; }

  GameHarness g;
};

// Drags in each screen direction, the racer runs that way on the screen: up is away from the
// follow camera (+z), right is to the screen's right (+x).
TEST_F(ShippedRace, TheRacerRunsTheWayTheThumbDragsOnTheScreen) {
  app::JoystickHand hand(g.ui, g.pointer);
  struct Case {
    glm::vec2 stick;   // right and up on the joystick
    glm::vec3 ground;  // the way the racer should run
  };
  const Case cases[] = {
      {{0, 1}, {0, 0, 1}},
      {{1, 0}, {1, 0, 0}},
      {{0, -1}, {0, 0, -1}},
      {{-1, 1}, {-std::sqrt(0.5f), 0, std::sqrt(0.5f)}},
  };
  for (const Case& c : cases) {
    // On open road far ahead of the start grid, where no rival comes by.
    User().SetPosition({0.0f, User().Position().y, 150.0f});
    g.world.Frame(1.0f / 60.0f);
    const glm::vec3 before = User().Position();
    for (int i = 0; i < 24; ++i) {
      ASSERT_TRUE(hand.Steer(Stick(), c.stick));
      g.world.Frame(1.0f / 60.0f);
    }
    const glm::vec3 moved = User().Position() - before;
    EXPECT_GT(glm::dot(moved, c.ground), 0.9f * glm::length(moved)) << c.stick.x << "," << c.stick.y;
    EXPECT_GT(glm::length(moved), 2.0f) << c.stick.x << "," << c.stick.y;
    // And on the screen: the racer's image moved the way the thumb did.
    const engine::Camera* camera = engine::Camera::Main(g.world);
    ASSERT_NE(camera, nullptr);
    const glm::vec2 from(camera->WorldToScreen(before));
    const glm::vec2 to(camera->WorldToScreen(User().Position()));
    const glm::vec2 drag(c.stick.x, -c.stick.y);
    EXPECT_GT(glm::dot(to - from, drag), 0.8f * glm::length(to - from) * glm::length(drag))
        << c.stick.x << "," << c.stick.y;
  }
  hand.Lift();
  g.Run(0.1f);
  EXPECT_EQ(Stick().Direction(), glm::vec2(0.0f));
}

// Held against the road's edge, the racer stays on the walkable road and slides along the edge
// at the pace of its forward share; steered straight off it, it stops at the edge.
TEST_F(ShippedRace, TheRacerStaysOnTheRoadAndSlidesAlongItsEdge) {
  app::JoystickHand hand(g.ui, g.pointer);
  const engine::NavigationWorld* nav = engine::NavigationWorld::Find(g.world);
  ASSERT_TRUE(nav && nav->HasMesh());
  struct Case {
    float x;          // where the racer starts across the road (it is 14 wide, edges at x = -7, 7)
    glm::vec2 stick;  // held for a second
    float forward;    // at least this share of the pace along +z
  };
  const Case cases[] = {
      {5.5f, {1, 0}, 0.0f},       // straight at the right edge
      {-5.5f, {-1, 0}, 0.0f},     // and the left one
      {5.5f, {1, 1}, 0.6f},       // diagonally: slides on along the edge
      {-5.5f, {-1, 0.3f}, 0.2f},  // nearly across: still slides on
  };
  for (const Case& c : cases) {
    User().SetPosition({c.x, User().Position().y, 150.0f});
    g.world.Frame(1.0f / 60.0f);
    const glm::vec3 before = User().Position();
    float travelled = 0;
    for (int i = 0; i < 60; ++i) {
      ASSERT_TRUE(hand.Steer(Stick(), c.stick));
      const glm::vec3 last = User().Position();
      g.world.Frame(1.0f / 60.0f);
      travelled += glm::length(User().Position() - last);
      const glm::vec3 at = User().Position();
      EXPECT_LT(std::abs(at.x), 7.0f - 0.3f) << c.x << " frame " << i;
      const auto on = nav->NearestPoint(at, 0.5f);
      ASSERT_TRUE(on.has_value()) << "off the road at " << at.x << "," << at.z;
      EXPECT_LT(glm::length(glm::vec2(on->x - at.x, on->z - at.z)), 0.05f) << at.x << "," << at.z;
    }
    const glm::vec3 moved = User().Position() - before;
    EXPECT_GE(moved.z, c.forward * travelled - 0.01f) << c.x;
    if (c.forward > 0) {
      EXPECT_GT(moved.z, 2.0f) << "stuck at the edge from " << c.x;
    }
  }
  hand.Lift();
}

// Two seeded headless runs play the same race line for line; another seed plays another one.
// The bot's own doings are in it: pieces it collected, rivals it crashed into.
TEST(AutoplayRun, ASeedRepeatsTheRaceExactly) {
  auto run = [](int seed) {
    app_test::ScratchFolder data;
    const app_test::Result r = app_test::RunGame(
        "--headless --autoplay --trace --max-seconds 25 --seed " + std::to_string(seed) + " --data-dir " + data.Path(),
        "timeout 120 ", "2>/dev/null");
    EXPECT_EQ(r.status, 0) << r.out;
    return app_test::Lines(r.out);
  };
  const std::vector<std::string> first = run(7);
  EXPECT_EQ(run(7), first);
  EXPECT_NE(run(8), first);
  auto count = [&](const std::string& prefix, const std::string& suffix = "") {
    return std::count_if(first.begin(), first.end(), [&](const std::string& line) {
      return line.rfind(prefix, 0) == 0 && line.find(suffix, prefix.size()) != std::string::npos;
    });
  };
  EXPECT_GT(count("collect User "), 0);
  EXPECT_GT(count("hit Enemy", " User "), 0) << "the bot crashed into nobody";
  EXPECT_GT(count("vehicle User "), 1) << "the bot's racer never evolved";
}

}  // namespace
