// The shipped levels: every designer-data file passes the check, the main scene lists at least
// the eight levels of the game, each ships its navigation mesh, and a headless race with the
// built-in player ends on each of them (the simulator's exit status says a race did not end or
// logged an error). Also the shipped vehicles' hit volumes, which decide who is hit in a crash.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <glm/glm.hpp>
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

nlohmann::json ReadAsset(const std::string& path) {
  std::ifstream in(std::string(SCRAPRUSH_ASSETS_DIR) + "/" + path);
  return nlohmann::json::parse(in);
}

const nlohmann::json* FindComponent(const nlohmann::json& entity, const std::string& type) {
  if (!entity.contains("components")) return nullptr;
  for (const nlohmann::json& c : entity["components"]) {
    if (c["type"] == type) return &c;
  }
  return nullptr;
}

struct Box {
  glm::vec3 min, max;
  std::string Text() const {
    char text[160];
    std::snprintf(text, sizeof text, "(%g, %g, %g)-(%g, %g, %g)", min.x, min.y, min.z, max.x, max.y, max.z);
    return text;
  }
};

Box BoxOf(const nlohmann::json& collider, glm::vec3 offset) {
  const glm::vec3 center = offset + glm::vec3(collider["center"][0], collider["center"][1], collider["center"][2]);
  const glm::vec3 half = 0.5f * glm::vec3(collider["size"][0], collider["size"][1], collider["size"][2]);
  return {center - half, center + half};
}

// Every vehicle part's hit volume, by path, in the vehicle's own space (parts are neither turned
// nor scaled below the vehicle).
void CollectHitVolumes(const nlohmann::json& entity, const std::string& path, glm::vec3 offset,
                       std::vector<std::pair<std::string, Box>>& out) {
  if (entity.contains("position")) offset += glm::vec3(entity["position"][0], entity["position"][1], entity["position"][2]);
  const nlohmann::json* collider = FindComponent(entity, "BoxCollider");
  if (FindComponent(entity, "VehiclePart") && collider) out.emplace_back(path, BoxOf(*collider, offset));
  if (!entity.contains("children")) return;
  for (const nlohmann::json& child : entity["children"]) {
    CollectHitVolumes(child, path + "/" + child.value("name", "?"), offset, out);
  }
}

// A crash is the racer's body box entering a part of another racer's vehicle. A part reaching
// beyond the body box is met before the other racer's own parts are, so the bigger a vehicle was
// drawn the surer it was the one hit and robbed in every crash.
TEST(ShippedLevels, VehicleHitVolumesSitInsideTheRacersBodyBox) {
  const nlohmann::json user = ReadAsset("templates/racers/user_racer.json");
  const nlohmann::json* body = FindComponent(user, "BoxCollider");
  ASSERT_NE(body, nullptr);
  const Box bodyBox = BoxOf(*body, glm::vec3(0.0f));
  for (const auto& file : std::filesystem::directory_iterator(std::string(SCRAPRUSH_ASSETS_DIR) + "/templates/racers")) {
    const std::string racer = "templates/racers/" + file.path().filename().string();
    const nlohmann::json racerTemplate = ReadAsset(racer);
    const nlohmann::json* other = FindComponent(racerTemplate, "BoxCollider");
    ASSERT_NE(other, nullptr) << racer;
    EXPECT_EQ(BoxOf(*other, glm::vec3(0.0f)).Text(), bodyBox.Text()) << racer;
  }
  for (const auto& file : std::filesystem::directory_iterator(std::string(SCRAPRUSH_ASSETS_DIR) + "/templates/vehicles")) {
    const nlohmann::json vehicle = ReadAsset("templates/vehicles/" + file.path().filename().string());
    std::vector<std::pair<std::string, Box>> parts;
    CollectHitVolumes(vehicle, vehicle.value("name", "?"), glm::vec3(0.0f), parts);
    EXPECT_FALSE(parts.empty()) << file.path();
    for (const auto& [path, box] : parts) {
      const float slack = 1e-4f;
      const bool inside = glm::all(glm::greaterThanEqual(box.min, bodyBox.min - slack)) &&
                          glm::all(glm::lessThanEqual(box.max, bodyBox.max + slack));
      EXPECT_TRUE(inside) << path << " reaches " << box.Text() << ", the body box is " << bodyBox.Text();
    }
  }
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
