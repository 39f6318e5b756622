// The designers' tools, run as a designer would: `check` refusing each way of breaking a level
// with the file and the fix, `fields` describing the types, and hot reload under --watch.
// Each check case is a copy of the shipped assets with one change.
#include <gtest/gtest.h>

#include <thread>

#include "core/assets.h"
#include "core/component_type.h"
#include "fields_command.h"
#include "game_process.h"
#include "modules.h"
#include "scratch_folder.h"

namespace {

using app_test::GameProcess;
using app_test::RunGame;
using app_test::ScratchFolder;
using Json = nlohmann::json;

// Used directly only for reading; tests that change data work on a ScratchFolder copy of it.
const std::string kShipped = SCRAPRUSH_ASSETS_DIR;
// How long a test waits for a line before it gives up: ample on a loaded machine. The reload
// itself takes about a quarter second.
constexpr double kPatience = 5;

// Searches only the direct elements of the list, not their children, and returns the first match
// or null. The pointer refers into the document, so edits through it change the level, and it must
// not be kept across a change to the list's length.
Json* Named(Json& list, const std::string& name) {
  for (Json& e : list) {
    if (e.value("name", "") == name) return &e;
  }
  return nullptr;
}

// Throws instead of returning null, so if the shipped data no longer has the component a case
// wants to break, the test fails with its name rather than checking an unbroken copy.
Json& Component(Json& entity, const std::string& type) {
  for (Json& c : entity["components"]) {
    if (c["type"] == type) return c;
  }
  throw std::runtime_error("no component " + type);
}

// Warnings leave the exit status at 0. The one expected here comes from (4 + 1) x 5 = 25 pieces
// thrown against 17 present, 8 too few.
TEST(Check, TheShippedDataPassesWithOnlyWarnings) {
  const app_test::Result r = RunGame("check --assets " + kShipped);
  EXPECT_EQ(r.status, 0) << r.out;
  // The racers' vehicle parts are a few visual pieces short of a whole life of throws.
  EXPECT_NE(r.out.find("warning: templates/vehicles/yacht.json: entity 'Yacht/Parts/SternPort', component "
                       "'VehiclePart', field 'dropCount': the vehicle's life throws up to (maxCollisionCount 4 + 1) x "
                       "dropCount 5 = 25 pieces from this part, but it has 17 visual pieces (VehiclePiece): add pieces "
                       "under it, or lower dropCount"),
            std::string::npos)
      << r.out;
  // The leading space matters: without it, "10 error(s), " would match too.
  EXPECT_NE(r.out.find(" 0 error(s), "), std::string::npos) << r.out;
}

TEST(Check, RefusesEachBrokenRuleNamingTheFileAndTheFix) {
  // Each case applies change to the parsed JSON of one file; every string in expected must then
  // occur somewhere in the output. They are fragments, so a case can leave out the parts of a
  // message it does not depend on.
  struct Case {
    const char* what;
    const char* file;
    std::function<void(Json&)> change;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"racers without a truck (its body made a second car), which a gate and the evolution chain open",
       "templates/vehicles/truck.json", [](Json& j) { Component(j, "VehicleMesh")["vehicleType"] = "Car"; },
       {"scenes/Level1.json: entity 'Gates/Row5/Gate4Truck', component 'VehicleGate', field 'vehicleType': gives Truck, "
        "but the racer templates/racers/user_racer.json (PlayerSpawner userPlayer) cannot open it: it has no Truck body "
        "(a VehicleMesh of that vehicleType) (add it there, or give the gate another vehicleType)",
        "templates/racers/rival_racer.json (PlayerSpawner enemy) cannot open it",
        "templates/racers/user_racer.json: entity 'User', component 'VehicleProgressController', field "
        "'vehicleProgressAttribute': data/vehicle_progress.json vehicleProgressStructs[2] evolves Bike into Truck, which "
        "this racer cannot open: it has no Truck body (a VehicleMesh of that vehicleType) (add it, or end the chain "
        "there with nextVehicleType \"None\")"}},
      {"two spawn points for six racers", "scenes/Level1.json",
       [](Json& j) {
         // The reference points into the document, so assigning to it edits the level. Six racers
         // are the user plus an enemyCount of 5, and two points are left for them.
         Json& points = Component(*Named(j["entities"], "PlayerSpawner"), "PlayerSpawner")["spawnPoints"];
         points = Json::array({points[0], points[1]});
       },
       {"scenes/Level1.json: entity 'PlayerSpawner', component 'PlayerSpawner', field 'spawnPoints': the level races 6 "
        "racers but has 2 spawn points: add spawn points (one per racer) or lower enemyCount"}},
      {"eight racers for a podium of six", "scenes/Level1.json",
       [](Json& j) { Component(*Named(j["entities"], "PlayerSpawner"), "PlayerSpawner")["enemyCount"] = 7; },
       {"component 'LevelInfo', field 'PlayerSpawner': the level races 8 racers but the podium has no step for arrival 7"}},
      {"one rival target", "scenes/Level1.json",
       [](Json& j) {
         Json& targets = Named(j["entities"], "EnemyTargets")->at("children");
         // Json::array keeps this a list with one element; a bare brace list around a single value
         // may be read as a copy of that value.
         targets = Json::array({targets[0]});
       },
       {"scenes/Level1.json: entity 'EnemyTargets', component 'EnemyTargetParent': rivals drive from target to target, "
        "and it has 1 active EnemyTarget: add at least two entities with an EnemyTarget under it"}},
      {"a gate outside every row", "scenes/Level1.json",
       [](Json& j) {
         // Added at the top level of the scene, so the gate has no parent at all and therefore no
         // GateGroup above it.
         j["entities"].push_back(Json::parse(R"({"name": "LoneGate", "components": [
             {"type": "VehicleGate", "vehicleType": "Car", "closeEase": "InBack"},
             {"type": "BoxCollider", "isTrigger": true}]})"));
       },
       {"scenes/Level1.json: entity 'LoneGate', component 'VehicleGate': a vehicle gate must lie under a GateGroup"}},
      {"a tank holding more than its columns", "templates/track/tank_12.json",
       [](Json& j) { Component(j, "PlayerStackTaker")["tankCapacity"] = 100; },
       {"templates/track/tank_12.json: entity 'Tank', component 'PlayerStackTaker', field 'tankCapacity': is 100 but "
        "the columns hold only "}},
      {"a mistyped field and component type", "scenes/Level1.json",
       [](Json& j) {
         // Two unrelated mistakes go into one file and both messages are expected, so the check
         // has to carry on after the first. The value is copied to the misspelt key before the
         // right one is erased.
         Json& spawner = Component(*Named(j["entities"], "PlayerSpawner"), "PlayerSpawner");
         spawner["enemyCont"] = spawner["enemyCount"];
         spawner.erase("enemyCount");
         Component(*Named(j["entities"], "EnemyTargets"), "EnemyTargetParent")["type"] = "EnemyTargetParnet";
       },
       {"scenes/Level1.json: entity 'PlayerSpawner', component 'PlayerSpawner', field 'enemyCont': unknown field (did "
        "you mean \"enemyCount\"?)",
        "scenes/Level1.json: entity 'EnemyTargets', component 'EnemyTargetParnet': unknown component type (did you mean "
        "\"EnemyTargetParent\"?)"}},
      {"a collision matrix naming an unknown layer", "project.json",
       [](Json& j) { j["collisionMatrix"]["ignore"].push_back(Json::array({"Piece", "Ghost"})); },
       {"project.json, field 'collisionMatrix.ignore["}},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case keeps the changes from adding up, so each message can be traced
    // to its own change.
    ScratchFolder assets(kShipped, "");
    assets.Edit(c.file, c.change);
    const app_test::Result r = RunGame("check --assets " + assets.Path());
    // EXPECT rather than ASSERT, so one failing case does not hide the results of those after it.
    EXPECT_EQ(r.status, 1) << c.what << "\n" << r.out;
    for (const std::string& line : c.expected) {
      EXPECT_NE(r.out.find(line), std::string::npos) << c.what << ": expected\n  " << line << "\nin\n" << r.out;
    }
  }
}

TEST(Fields, DescribesEveryTypeFromItsDeclarations) {
  // Must come before the registries are read below: they belong to this process, while RunGame
  // starts the game as a command of its own.
  app::RegisterModules();
  std::string error;
  // An empty name asks for the reference of all types. Comparing it with the registries covers a
  // newly registered type without an edit here.
  const std::string all = app::FieldsReference("", error);
  EXPECT_EQ(error, "");
  for (const std::string& name : engine::TypeRegistry::Global().Names()) {
    // The newline before the name and the bracket after it pin the match to a heading. A plain
    // search for EnemyTarget would also be satisfied by EnemyTargetParent.
    EXPECT_NE(all.find("\n" + name + " (component"), std::string::npos) << name;
  }
  for (const std::string& name : engine::DataAssetTypes::Global().Names()) {
    EXPECT_NE(all.find("\n" + name + " (data asset"), std::string::npos) << name;
  }
  // Defaults, limits and a record's own fields, as the loader has them; rules in words.
  const app_test::Result finish = RunGame("fields FinishTrigger");
  EXPECT_EQ(finish.status, 0);
  for (const char* line : {"  timeLimit             a number; default 20.0; must be 0 or more\n",
                           "    id                  an integer; default 0; must be 1 or more\n",
                           "    place               an entity path; default none\n"}) {
    EXPECT_NE(finish.out.find(line), std::string::npos) << line << "\n" << finish.out;
  }
  const app_test::Result spawner = RunGame("fields PlayerSpawner");
  EXPECT_NE(spawner.out.find("  enemyCount            an integer; default 0\n"), std::string::npos) << spawner.out;
  for (const char* rule : {"    enemyCount: must not be negative\n",  // the type's own rule
                           "    spawnPoints: (check) at least one point per racer: 1 + enemyCount\n"}) {
    EXPECT_NE(spawner.out.find(rule), std::string::npos) << rule << "\n" << spawner.out;
  }
  const app_test::Result typo = RunGame("fields PlayerSpawnr");
  EXPECT_EQ(typo.status, 1);
  // The whole output is compared, so nothing may be printed besides this message.
  EXPECT_EQ(typo.out,
            "scraprush fields: no component or data-asset type \"PlayerSpawnr\" (did you mean \"PlayerSpawner\"?); "
            "\"scraprush fields\" lists them all\n");
  // A known type with an option that does not belong to this command gives status 2, unlike the
  // status 1 of an unknown type name.
  EXPECT_EQ(RunGame("fields Material --level 2").status, 2);
}

// Saves a file the way an editor does: a new file moved over the old one.
void Save(const ScratchFolder& folder, const std::string& relative, const std::string& text) {
  // The text is written in full under a temporary name in the same folder, then renamed over the
  // target, so a watcher never finds a half-written file under the real name.
  folder.Write(relative + ".saving", text);
  std::filesystem::rename(folder.path() / (relative + ".saving"), folder.path() / relative);
}

TEST(HotReload, SavedDataRestartsTheLevelAndBrokenDataIsRefusedWhileTheGameGoesOn) {
  ScratchFolder assets(kShipped, "");
  ScratchFolder data;
  // The time limit lets the game end by itself, so the steps below have to fit into it and Finish
  // can expect status 0.
  GameProcess game({"--headless", "--watch", "--trace", "--assets", assets.Path(), "--data-dir", data.Path(),
                    "--max-seconds", "14"});
  // Waits for a rival to be on its vehicle before any file is touched, so the first save meets a
  // level already running. The doubled patience allows for start-up.
  ASSERT_TRUE(game.WaitFor("vehicle Enemy5 Skateboard", 2 * kPatience)) << game.All();

  // A material a level template uses: the level comes back, in MENU (how soon is measured by
  // the reload's own line, "in play after ... s", not here).
  Json coin;
  // The temporary stream closes at the end of this statement, before Save replaces the file it
  // read.
  std::ifstream(assets.path() / "materials/track/coin.json") >> coin;
  coin["color"] = "#FF0000";
  Save(assets, "materials/track/coin.json", coin.dump());
  ASSERT_TRUE(game.WaitFor("scene Level1", kPatience)) << game.All();
  ASSERT_TRUE(game.WaitFor("state MENU", kPatience)) << game.All();
  ASSERT_TRUE(game.WaitFor("scraprush: reloaded materials/track/coin.json; level Level1 restarts", kPatience)) << game.All();
  ASSERT_TRUE(game.WaitFor("vehicle Enemy5 Skateboard", kPatience)) << game.All();

  // A broken template: refused with its errors, and the level plays on as it was.
  const size_t before = game.LinesRead();
  // This is well-formed JSON with an unknown component type, so it gets past the parser and is
  // refused by the type check. The Level2 text below is cut short and fails in the parser instead.
  Save(assets, "templates/track/coin.json", R"({"name": "Coin", "components": [{"type": "Currncy"}]})");
  ASSERT_TRUE(game.WaitFor("scraprush: refused templates/track/coin.json (the game goes on with what it had):", kPatience))
      << game.All();
  ASSERT_TRUE(game.WaitFor("templates/track/coin.json: entity 'Coin', component 'Currncy': unknown component type "
                           "(did you mean \"Currency\"?)",
                           kPatience))
      << game.All();
  // The text cannot match, so this waits the full 0.6 s, more than twice the quarter second a
  // reload takes, and its result is ignored. Without the wait, the count below could run before a
  // wrong restart had been printed.
  game.WaitFor("a line never printed", 0.6);  // reads what comes meanwhile
  EXPECT_EQ(game.Count("scene Level1", before), 0u) << game.All();

  // Another level's scene is checked too, though it is not running.
  Save(assets, "scenes/Level2.json", "{\"entities\": [");
  ASSERT_TRUE(game.WaitFor("scraprush: refused scenes/Level2.json", kPatience)) << game.All();
  ASSERT_TRUE(game.WaitFor("scenes/Level2.json: malformed JSON at line 1", kPatience)) << game.All();
  // Finishing first lets the count below cover the output up to the game's end, including a
  // restart that came late.
  EXPECT_EQ(game.Finish(), 0) << game.All();
  EXPECT_EQ(game.Count("scene Level1", before), 0u) << game.All();
}

}  // namespace

namespace {

// Mid-race (the bot presses PLAY and drives), the level restarts the same way.
TEST(HotReload, ARaceUnderWayRestartsInMenu) {
  ScratchFolder assets(kShipped, "");
  ScratchFolder data;
  GameProcess game({"--headless", "--watch", "--autoplay", "--trace", "--assets", assets.Path(), "--data-dir",
                    data.Path(), "--max-seconds", "12"});
  ASSERT_TRUE(game.WaitFor("state GAME", 2 * kPatience)) << game.All();
  // Lets the race run for a second after it starts, so the reload interrupts racers that are
  // moving.
  std::this_thread::sleep_for(std::chrono::seconds(1));  // racing
  // A valid mesh of a single box replaces the shipped one, so this save has to be accepted.
  Save(assets, "meshes/tree.json", R"({"type": "BoxMesh", "boxes": [{"position": [0, 1, 0], "size": [1, 2, 1]}]})");
  ASSERT_TRUE(game.WaitFor("scene Level1", kPatience)) << game.All();
  ASSERT_TRUE(game.WaitFor("state MENU", kPatience)) << game.All();
  ASSERT_TRUE(game.WaitFor("scraprush: reloaded meshes/tree.json; level Level1 restarts", kPatience)) << game.All();
  // The running level's own scene, breaking a rule across files: refused by its reload.
  const size_t before = game.LinesRead();
  // The file stays valid on its own terms: two spawn points are a proper list. It fails only
  // against the racer count, 1 + 5 = 6, which shows that a reload applies the same rule as the
  // check command.
  assets.Edit("scenes/Level1.json", [](Json& j) {
    Json& points = Component(*Named(j["entities"], "PlayerSpawner"), "PlayerSpawner")["spawnPoints"];
    points = Json::array({points[0], points[1]});
  });
  ASSERT_TRUE(game.WaitFor("scraprush: refused scenes/Level1.json", kPatience)) << game.All();
  ASSERT_TRUE(game.WaitFor("field 'spawnPoints': the level races 6 racers but has 2 spawn points", kPatience)) << game.All();
  EXPECT_EQ(game.Finish(), 0) << game.All();
  // Counting starts after the accepted reload, so its own "scene Level1" line is left out and any
  // further one would mean that the refused scene restarted the level.
  EXPECT_EQ(game.Count("scene Level1", before), 0u) << game.All();
}

}  // namespace
