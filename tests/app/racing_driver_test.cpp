// The built-in player's reading of the road: which lines cross an obstacle's footprint, and a
// whole shipped race driven to the finish through gates that only ever give a better vehicle.
#include <gtest/gtest.h>

#include <algorithm>

#include "racing_driver.h"
#include "run_game.h"
#include "scratch_folder.h"

namespace {

// A 2 x 2 box around (0, 10); the racer's margin 0.5 grows it to x, z in [-1.5, 1.5] x [8.5, 11.5].
TEST(SegmentMeetsBox, LinesThroughOrBesideAFootprint) {
  const app::GroundBox box{{-1, 9}, {1, 11}};
  struct Case {
    glm::vec2 from, to;
    bool meets;
  } cases[] = {
      {{0, 0}, {0, 20}, true},       // straight through
      {{1.4f, 0}, {1.4f, 20}, true},  // inside the margin
      {{1.6f, 0}, {1.6f, 20}, false},  // just beside it
      {{0, 0}, {0, 8}, false},        // stops short
      {{-5, 5}, {5, 15}, true},       // diagonally across
      {{-5, 10}, {-2, 20}, false},    // passes by on the left
      {{0, 10}, {0, 10}, true},       // a point inside
      {{3, 10}, {3, 10}, false},      // a point outside
  };
  for (const Case& c : cases) {
    EXPECT_EQ(app::SegmentMeetsBox(c.from, c.to, box, 0.5f), c.meets)
        << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
  }
}

// The first shipped level, played by the bot from PLAY to the outcome: it crosses the finish,
// every gate it takes gives a vehicle further along the chain than the one it had, and it never
// drives into oil on its own (a knock-back may throw it in; this seed has none).
TEST(AutoplayRace, DrivesTheShippedTrackToTheFinishThroughBetterGates) {
  app_test::ScratchFolder data;
  const app_test::Result r = app_test::RunGame(
      "--headless --autoplay --trace --max-seconds 70 --seed 5 --level 1 --data-dir " + data.Path(), "timeout 120 ",
      "2>/dev/null");
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<std::string> lines = app_test::Lines(r.out);
  auto has = [&](const std::string& prefix) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  };
  EXPECT_TRUE(has("finish User ")) << r.out;
  EXPECT_TRUE(has("state LEVELCOMPLETE") || has("state GAMEOVER")) << r.out;
  EXPECT_FALSE(has("obstacle User oil")) << r.out;
  const std::vector<std::string> chain = {"Skateboard", "Bicycle", "Bike", "Truck", "Car", "Plane", "Yacht"};
  auto rank = [&](const std::string& type) { return std::find(chain.begin(), chain.end(), type) - chain.begin(); };
  long riding = 0;
  int gates = 0;
  for (const std::string& l : lines) {
    if (l.rfind("state LEVELCOMPLETE", 0) == 0 || l.rfind("state GAMEOVER", 0) == 0) break;
    if (l.rfind("gate User ", 0) == 0) {
      const std::string type = l.substr(10);
      if (type == "None") continue;
      EXPECT_GT(rank(type), riding) << l;
      ++gates;
    }
    if (l.rfind("vehicle User ", 0) == 0) riding = rank(l.substr(13));
  }
  EXPECT_GE(gates, 1) << r.out;
}

}  // namespace
