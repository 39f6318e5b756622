// Track data that cannot play is refused by the check, each error naming the file, the entity,
// the component and the field (tests/game/track/broken/scenes/Level.json holds one of each).
#include <gtest/gtest.h>

#include <string>

#include "core/asset_check.h"
#include "core/load_errors.h"
#include "modules.h"

namespace {

// One run over one broken folder must collect all the errors, so a check that stopped at its first
// error would fail here.
TEST(TrackCheck, NamesEveryBrokenRuleOfTrackData) {
  // Registered before the check, which reports on the game's own components and their fields.
  app::RegisterModules();
  engine::LoadErrors errors;
  // The macro has to be a string literal, since it is joined to the folder name at compile time.
  engine::CheckAssets(SCRAPRUSH_TEST_DIR "/broken", errors);
  const std::string all = errors.Format();
  // Each entry is a piece of the report, looked for in any order; further errors do not fail the
  // test. The gap at arrival 2 is expected twice: under LevelInfo, measured against the 4 racers,
  // and under FinishTrigger itself.
  const char* expected[] = {
      "entity 'Bar', component 'PlayerProgressBar', field 'maxValue': must be more than 0, got 0",
      "entity 'Level', component 'LevelInfo', field 'PlayerSpawner': the level races 4 racers but the podium has no "
      "step for arrival 2",
      "component 'FinishTrigger', field 'finalSteps[1].id': arrival position 1 has two steps",
      "component 'FinishTrigger', field 'finalSteps[2].place': must be set",
      "component 'FinishTrigger', field 'finalSteps': no step for arrival 2",
      "component 'FinishTrigger', field 'timeLimit': must be 0 or more",
      "entity 'LoneGate', component 'VehicleGate', field 'vehicleType': a gate that is not empty needs a real vehicle type",
      "entity 'LoneGate', component 'VehicleGate': a vehicle gate must lie under a GateGroup",
      "component 'VehicleGate', field 'closeTime': must be 0 or more",
      "component 'OilObstacle', field 'spinCount': must be from 1 to 100, got 0",
      "component 'OilObstacle', field 'spinTime': must be more than 0",
      "component 'OilObstacle', field '_effects[0]': must be set",
      "component 'Brick': a brick needs a RigidBody on its own entity",
      "component 'Currency', field 'coinValue': must be 0 or more, got -5",
      "component 'EnemyDistanceHelper', field 'offset': must be 0 or more",
      "component 'EnemyDistanceHelper': the catch-up helper belongs on a rival",
      "component 'FlagContainer', field 'spriteContainer': needs at least one flag picture",
      "component 'FlagUIController', field 'flagImage': must be set",
  };
  // EXPECT rather than ASSERT, so one run lists every missing message, each with the full report
  // beside it.
  for (const char* e : expected) EXPECT_NE(all.find(e), std::string::npos) << e << "\nin:\n" << all;
}

}  // namespace
