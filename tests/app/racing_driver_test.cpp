// The built-in player's reading of the road: which lines cross an obstacle's footprint, a whole
// shipped race driven to the finish through gates that only ever give a better vehicle, the
// way round a row of walls across the road when the racer arrives right in front of one, a
// crash sought with a rival starting beside it, and none sought with one knocked off the road.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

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
  std::vector<std::string> lines = app_test::Lines(r.out);
  // The first race only: the run goes on into the next level.
  const auto outcome = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.rfind("state LEVELCOMPLETE", 0) == 0 || l.rfind("state GAMEOVER", 0) == 0;
  });
  if (outcome != lines.end()) lines.erase(outcome + 1, lines.end());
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

// Level6 alone, the user on a bike started 5.5 units before the left wall of its first widest
// narrows (walls across the road but for a 4.6 wide gap), 3 units left of the gap, with a wall
// (an obstacle that slows) standing 7.5 units beyond the gap: the lanes through the gap look no
// better than the one straight on, so the racer drives up to the narrows off the gap. From
// there every lane ahead runs into it and the way on is along it. The racer crosses the
// finish; one that kept pressing the wall would stay there until the time runs out.
TEST(AutoplayRace, FindsTheGapOfAWallAcrossTheRoadFromRightInFrontOfIt) {
  app_test::ScratchFolder assets(SCRAPRUSH_ASSETS_DIR, "");
  double wallZ = 0, gapLeft = 0, widest = 0;
  assets.Edit("scenes/Level6.json", [&](nlohmann::json& scene) {
    for (nlohmann::json& root : scene["entities"]) {
      if (root.value("name", "") != "Obstacles") continue;
      for (const nlohmann::json& part : root["children"]) {
        const std::string name = part.value("name", "");
        if (name.rfind("Narrows", 0) != 0 || name.back() != 'L') continue;
        const double width = part["components"][0]["size"][0];
        if (width <= widest) continue;
        widest = width;
        wallZ = part["position"][2];
        gapLeft = static_cast<double>(part["position"][0]) + width / 2;
      }
    }
    for (nlohmann::json& root : scene["entities"]) {
      if (root.value("name", "") != "PlayerSpawner") continue;
      root["components"][0]["enemyCount"] = 0;
      for (nlohmann::json& point : root["children"]) point["position"] = {gapLeft - 3.0, 0, wallZ - 5.5};
    }
    for (nlohmann::json& root : scene["entities"]) {
      if (root.value("name", "") != "Obstacles") continue;
      root["children"].push_back({{"template", "templates/track/wall.json"},
                                  {"name", "WallBeyondTheGap"},
                                  {"position", {gapLeft + 2.3, 0, wallZ + 7.5}}});
    }
  });
  ASSERT_GT(widest, 3.5) << "Level6 has no narrows with a wide left wall";
  assets.Edit("templates/racers/user_racer.json", [](nlohmann::json& user) {
    for (nlohmann::json& c : user["components"]) {
      if (c["type"] == "VehicleMeshController") c["startVehicleType"] = "Bike";
    }
  });
  app_test::ScratchFolder data;
  const app_test::Result r = app_test::RunGame("--headless --autoplay --trace --max-seconds 40 --seed 1 --level 6 --assets " +
                                                   assets.Path() + " --data-dir " + data.Path(),
                                               "timeout 120 ", "2>/dev/null");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("finish User 1"), std::string::npos) << r.out;
}

// Level1 with one rival, the two started side by side 3 units apart on a fresh skateboard: a
// decent player steers into the rival (aiming where it will be, a little up the road) for the
// pieces a crash throws. One that only went for rivals straight ahead drove past it.
TEST(AutoplayRace, RamsARivalStartingBesideIt) {
  app_test::ScratchFolder assets(SCRAPRUSH_ASSETS_DIR, "");
  assets.Edit("scenes/Level1.json", [](nlohmann::json& scene) {
    for (nlohmann::json& root : scene["entities"]) {
      if (root.value("name", "") != "PlayerSpawner") continue;
      nlohmann::json& spawner = root["components"][0];
      spawner["enemyCount"] = 1;
      spawner["spawnPoints"] = {"PlayerSpawner/Point1", "PlayerSpawner/Point2"};
      root["children"][0]["position"] = {-1.5, 0, 8};
      root["children"][1]["position"] = {1.5, 0, 8};
    }
  });
  app_test::ScratchFolder data;
  const app_test::Result r = app_test::RunGame("--headless --autoplay --trace --max-seconds 8 --seed 1 --level 1 --assets " +
                                                   assets.Path() + " --data-dir " + data.Path(),
                                               "timeout 120 ", "2>/dev/null");
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<std::string> lines = app_test::Lines(r.out);
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.rfind("hit User Enemy1 ", 0) == 0 || l.rfind("hit Enemy1 User ", 0) == 0;
  })) << r.out;
}

// Level7, seed 4: early on a rival is knocked off the road, where it stays, just behind the
// user's plane. A player that took it for a rival to ram pressed against the road's edge toward
// it until the time limit placed it 7th. The user crosses the finish on its own: no other
// racer is placed at the same moment as it.
TEST(AutoplayRace, GoesForNoRivalOffTheRoad) {
  app_test::ScratchFolder data;
  const app_test::Result r = app_test::RunGame(
      "--headless --autoplay --trace-time --max-seconds 120 --seed 4 --level 7 --data-dir " + data.Path(), "timeout 120 ",
      "2>/dev/null");
  ASSERT_EQ(r.status, 0) << r.out;
  std::map<std::string, int> atTime;  // finish lines per time stamp
  std::string userTime;
  for (const std::string& l : app_test::Lines(r.out)) {
    const size_t space = l.find(' ');
    if (space == std::string::npos || l.compare(space + 1, 7, "finish ") != 0) continue;
    const std::string time = l.substr(0, space);
    ++atTime[time];
    if (l.compare(space + 8, 5, "User ") == 0) userTime = time;
  }
  ASSERT_FALSE(userTime.empty()) << r.out;
  EXPECT_EQ(atTime[userTime], 1) << r.out;
}

}  // namespace
