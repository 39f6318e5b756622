// The shipped levels: every designer-data file passes the check, the main scene lists at least
// the eight levels of the game, each ships its navigation mesh, and a headless race with the
// built-in player ends on each of them (the simulator's exit status says a race did not end or
// logged an error).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

struct Output {
  int status = -1;
  std::string text;
};

Output RunGame(const std::string& args) {
  Output r;
  FILE* pipe = popen((std::string(SCRAPRUSH_EXE) + " " + args + " 2>&1").c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buffer;
  for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) r.text.append(buffer.data(), n);
  const int raw = pclose(pipe);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

std::vector<std::string> LevelScenes() {
  std::ifstream in(std::string(SCRAPRUSH_ASSETS_DIR) + "/scenes/Main.json");
  const nlohmann::json main = nlohmann::json::parse(in);
  for (const nlohmann::json& root : main["entities"]) {
    for (const nlohmann::json& c : root["components"]) {
      if (c["type"] == "SceneLoader") return c["allScenes"].get<std::vector<std::string>>();
    }
  }
  return {};
}

TEST(ShippedLevels, EachPassesTheCheckAndEndsAHeadlessRace) {
  const Output check = RunGame("check --assets " + std::string(SCRAPRUSH_ASSETS_DIR));
  EXPECT_EQ(check.status, 0) << check.text;
  EXPECT_NE(check.text.find(" 0 error(s)"), std::string::npos) << check.text;

  const std::vector<std::string> scenes = LevelScenes();
  const std::vector<std::string> firstEight = {"Level1", "Level2", "Level3", "Level4",
                                               "Level5", "Level6", "Level7", "Level8"};
  ASSERT_GE(scenes.size(), firstEight.size());
  EXPECT_EQ(std::vector<std::string>(scenes.begin(), scenes.begin() + 8), firstEight);
  // Each ships its navigation mesh (check above refuses one that no longer matches its level).
  for (const std::string& scene : scenes) {
    EXPECT_TRUE(std::ifstream(std::string(SCRAPRUSH_ASSETS_DIR) + "/scenes/" + scene + ".navmesh").good())
        << scene << ": no scenes/" << scene << ".navmesh (scraprush bake-navmesh makes it)";
  }

  const Output sim = RunGame("sim --level all --races 1 --seed 11 --jobs 4 --max-seconds 300 --assets " +
                         std::string(SCRAPRUSH_ASSETS_DIR));
  EXPECT_EQ(sim.status, 0) << sim.text;
  std::istringstream rows(sim.text);
  std::string line;
  std::getline(rows, line);  // the header
  size_t seen = 0;
  while (std::getline(rows, line)) {
    std::istringstream words(line);
    std::string level, scene, races, ended;
    words >> level >> scene >> races >> ended;
    ASSERT_LT(seen, scenes.size()) << sim.text;
    EXPECT_EQ(scene, scenes[seen]) << line;
    EXPECT_EQ(ended, "100%") << line;
    ++seen;
  }
  EXPECT_EQ(seen, scenes.size()) << sim.text;
}

}  // namespace
