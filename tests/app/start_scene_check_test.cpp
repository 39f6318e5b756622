// The start scene must hold, create and keep every manager the game reaches through Instance().
// Each case is the flow fixtures' main scene with one change.
#include <gtest/gtest.h>

#include "modules.h"
#include "scratch_folder.h"
#include "start_scene_check.h"

namespace {

using app_test::ScratchFolder;
using Json = nlohmann::json;

// Read in place by the cases that change nothing; a case that edits a scene first copies this
// folder into a ScratchFolder, so the fixtures themselves stay as they are.
const std::string kFixtures = SCRAPRUSH_FLOW_FIXTURES;

// Returns the formatted errors in the order they were reported, and an empty list when the scene
// passes. The tests compare whole lists, so an extra, missing or reordered message fails them too.
// Modules are registered on every call, many times in one process, before the scene is checked.
std::vector<std::string> Check(const std::filesystem::path& assets, const std::string& scene = "Main") {
  app::RegisterModules();
  engine::LoadErrors errors;
  app::CheckStartScene(assets, scene, errors);
  std::vector<std::string> lines;
  for (const engine::LoadError& e : errors.All()) lines.push_back(e.Format());
  return lines;
}

// Looks at top-level entities only and returns a reference into `scene`, so edits through it
// change the document. Don't hold it across a push_back to "entities", which may move the
// elements. A missing name throws, so a renamed fixture entity cannot leave a case testing an
// unchanged scene.
Json& Root(Json& scene, const std::string& name) {
  for (Json& e : scene["entities"]) {
    if (e["name"] == name) return e;
  }
  throw std::runtime_error("no root " + name);
}

// Erases the first component of that type and returns at once, since the erase shifts the later
// indexes. Finding none throws, for the same reason as in Root.
void RemoveComponent(Json& entity, const std::string& type) {
  Json& list = entity["components"];
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i]["type"] == type) {
      list.erase(i);
      return;
    }
  }
  throw std::runtime_error("no component " + type);
}

// The order counts: ForEachManager builds its expected messages in it, and they are compared with
// the reported ones position by position.
const std::vector<std::string> kManagers = {"GameManager", "SceneLoader",      "AnalyticsEventManager", "SaveManager",
                                            "UIManager",   "VibrationManager", "PoolsManager"};

// Gives one line per manager, with the first % replaced by its name: "no %, which" becomes "no
// GameManager, which", and so on. The format must contain a %, or replace throws out_of_range.
std::vector<std::string> ForEachManager(const std::string& format) {
  std::vector<std::string> out;
  for (const std::string& m : kManagers) {
    std::string line = format;
    line.replace(line.find("%"), 1, m);
    out.push_back(line);
  }
  return out;
}

// The baseline for the cases below: the unchanged fixture scene gives no message, so whatever they
// report comes from their own change.
TEST(StartSceneCheck, TheShippedAndTheFixtureMainScenesPass) {
  EXPECT_EQ(Check(SCRAPRUSH_ASSETS_DIR), std::vector<std::string>{});
  EXPECT_EQ(Check(kFixtures), std::vector<std::string>{});
}

TEST(StartSceneCheck, EveryManagerReachedThroughInstanceIsRequired) {
  for (const std::string& manager : kManagers) {
    // A fresh copy on each turn, so just one manager is missing at a time and exactly one message
    // is expected.
    ScratchFolder assets(kFixtures, "");
    assets.Edit("scenes/Main.json", [&](Json& j) { RemoveComponent(Root(j, "Managers"), manager); });
    EXPECT_EQ(Check(assets.path()), (std::vector<std::string>{"scenes/Main.json: the start scene has no " + manager +
                                                              ", which the game reaches through Instance()"}));
  }
  // The audio manager is nobody's Instance(): a silent main scene still runs.
  ScratchFolder silent(kFixtures, "");
  silent.Edit("scenes/Main.json", [](Json& j) { RemoveComponent(Root(j, "Managers"), "AudioManager"); });
  EXPECT_EQ(Check(silent.path()), std::vector<std::string>{});
}

TEST(StartSceneCheck, ALevelSceneCannotStartTheGame) {
  EXPECT_EQ(Check(kFixtures, "Level1"),
            ForEachManager("scenes/Level1.json: the start scene has no %, which the game reaches through Instance()"));
}

// Moves the save manager from "Managers" to a root entity of its own, built by `place` from the
// entity holding it (which it returns, or a parent of it).
void MoveSaveManager(Json& scene, const std::function<Json(Json)>& place) {
  // Removed before it is added again, so the manager moves instead of being there twice. The
  // reference from Root is no longer in use when push_back grows the array.
  RemoveComponent(Root(scene, "Managers"), "SaveManager");
  // The extra pair of braces makes "components" an array holding one object; with one pair fewer
  // it would become the object itself.
  scene["entities"].push_back(place({{"name", "Saves"}, {"components", {{{"type", "SaveManager"}}}}}));
}

TEST(StartSceneCheck, ManagersMustBeCreatedAndKeptAcrossLevelLoads) {
  const std::string kHint = "give its entity or an ancestor a DoNotDestroyThat component";
  const Json marker = {{"type", "DoNotDestroyThat"}};
  struct Case {
    const char* what;
    std::function<void(Json&)> change;
    std::vector<std::string> expected;
  };
  // An empty `expected` means the changed scene must still pass. The lambdas that capture by
  // reference use `marker`, which outlives them because they run inside this test.
  const Case cases[] = {
      {"the game manager keeps its own entity, and the managers beside it, without a marker",
       [](Json& j) { RemoveComponent(Root(j, "Managers"), "DoNotDestroyThat"); }, {}},
      {"alone on an entity without a marker", [](Json& j) { MoveSaveManager(j, [](Json e) { return e; }); },
       {"scenes/Main.json: entity 'Saves', component 'SaveManager': is not kept across scene loads, yet the game "
        "reaches it in every level: " + kHint}},
      {"a marker on a child moves only the child out",
       [&](Json& j) {
         MoveSaveManager(j, [&](Json e) {
           e["children"] = Json::array({{{"name", "Keeper"}, {"components", {marker}}}});
           return e;
         });
       },
       {"scenes/Main.json: entity 'Saves', component 'SaveManager': is not kept across scene loads, yet the game "
        "reaches it in every level: " + kHint}},
      {"a disabled audio manager never starts, so never marks its entity",
       [](Json& j) {
         MoveSaveManager(j, [](Json e) {
           e["components"].push_back({{"type", "AudioManager"}, {"enabled", false}});
           return e;
         });
         // Takes the original out, leaving the disabled one on 'Saves'. This adds no message of
         // its own, as the audio manager is not a required one.
         RemoveComponent(Root(j, "Managers"), "AudioManager");
       },
       {"scenes/Main.json: entity 'Saves', component 'SaveManager': is not kept across scene loads, yet the game "
        "reaches it in every level: " + kHint}},
      {"a marked ancestor keeps its subtree",
       [&](Json& j) {
         MoveSaveManager(j, [&](Json e) { return Json{{"name", "Holder"}, {"components", {marker}}, {"children", {e}}}; });
       },
       {}},
      {"under an inactive entity the manager is never created",
       [&](Json& j) {
         // The marker on 'Holder' already settles keeping, so the inactive 'Switch' between it and
         // 'Saves' is the one thing left to report. The expected path names all three entities.
         MoveSaveManager(j, [&](Json e) {
           return Json{{"name", "Holder"},
                       {"components", {marker}},
                       {"children", {{{"name", "Switch"}, {"active", false}, {"children", {e}}}}}};
         });
       },
       {"scenes/Main.json: entity 'Holder/Switch/Saves', component 'SaveManager': is on an inactive entity, so it "
        "never becomes the instance the game reaches"}},
      {"an inactive manager entity", [](Json& j) { Root(j, "Managers")["active"] = false; },
       ForEachManager("scenes/Main.json: entity 'Managers', component '%': is on an inactive entity, so it never "
                      "becomes the instance the game reaches")},
      {"screens that go with the first level",
       [](Json& j) { RemoveComponent(Root(j, "UI"), "DoNotDestroyThat"); },
       {"scenes/Main.json: entity 'Managers', component 'SceneLoader', field 'loadingSceneManager': names 'UI/Loading', "
        "which is not kept across scene loads: " + kHint,
        "scenes/Main.json: entity 'Managers', component 'UIManager', field 'MENU': names 'UI/Menu', which is not kept "
        "across scene loads: " + kHint,
        "scenes/Main.json: entity 'Managers', component 'UIManager', field 'GAME': names 'UI/Game', which is not kept "
        "across scene loads: " + kHint,
        "scenes/Main.json: entity 'Managers', component 'UIManager', field 'LEVELCOMPLETE': names 'UI/LevelComplete', "
        "which is not kept across scene loads: " + kHint,
        "scenes/Main.json: entity 'Managers', component 'UIManager', field 'GAMEOVER': names 'UI/GameOver', which is "
        "not kept across scene loads: " + kHint,
        "scenes/Main.json: entity 'Managers', component 'UIManager', field 'ALWAYSONCANVAS': names 'UI/AlwaysOn', which "
        "is not kept across scene loads: " + kHint}},
  };
  for (const Case& c : cases) {
    ScratchFolder assets(kFixtures, "");
    assets.Edit("scenes/Main.json", c.change);
    EXPECT_EQ(Check(assets.path()), c.expected) << c.what;
  }
}

TEST(StartSceneCheck, AMissingOrMalformedSceneIsReportedNotCrashedOn) {
  ScratchFolder assets(kFixtures, "");
  // Valid JSON of the wrong shape: it parses, and the error has to come from looking at
  // "entities".
  assets.Write("scenes/Broken.json", R"({"entities": 3})");
  EXPECT_EQ(Check(assets.path(), "Broken"),
            std::vector<std::string>{"scenes/Broken.json, field 'entities': a scene file holds an \"entities\" array"});
  const std::vector<std::string> missing = Check(assets.path(), "Nowhere");
  // Stops here on a wrong count, because the next line indexes the first message.
  ASSERT_EQ(missing.size(), 1u);
  // rfind from position 0 can match only at the start, so this pins the file name and leaves the
  // rest of the wording open.
  EXPECT_EQ(missing[0].rfind("scenes/Nowhere.json", 0), 0u) << missing[0];
}

}  // namespace
