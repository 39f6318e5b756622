// Racer data that cannot play is refused by the check, each error naming the file, the entity,
// the component and the field (tests/game/racers/broken holds one of each kind).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/asset_check.h"
#include "core/load_errors.h"
#include "modules.h"

namespace {

// One check over the whole folder has to collect every error instead of stopping at the first. The
// errors are joined into one text that is searched for each expected piece, so neither their order
// nor additional errors matter.
TEST(RacerCheck, NamesEveryBrokenRuleOfRacerData) {
  app::RegisterModules();
  engine::LoadErrors errors;
  engine::CheckAssets(SCRAPRUSH_TEST_DIR "/broken", errors);
  std::vector<std::string> lines;
  for (const auto& e : errors.All()) lines.push_back(e.Format());
  const std::string all = errors.Format();
  // Pieces that begin at the component or the field match whichever file and entity report them.
  // The wording is compared exactly, so a reworded message must be changed here too. The
  // 'userPlayer' piece ends at the field name and accepts any message for it.
  const char* expected[] = {
      "templates/racer.json: entity 'Racer', component 'UserPlayer', field 'dieMesh': must be set",
      "component 'UserDeathController', field 'resetDelay': must be a range",
      "field 'vehicleAttributeParent.vehicleAttributeList[1].vehicleType': a second entry of Skateboard is never reached",
      "field 'startVehicleType': the catalogue has no entry for Bicycle",
      "field 'vehicleAttributeParent': no catalogue entry for the racer's Car body",
      "field 'vehicleAttributeParent': the progress asset has no record for the racer's Car body",
      "field 'startVehicleType': the racer has no vehicle body of type Bicycle",
      "field 'vehicleProgressAttribute.vehicleProgressStructs[0].nextVehicleCount': must be a whole number of at least 1",
      "entity 'Racer/Skateboard/Parts', component 'VehiclePartParent', field 'maxCollisionCount': must be at least 1",
      "component 'VehiclePartParent', field 'centerTransform': must be set",
      "scenes/Level.json: entity 'Spawner', component 'PlayerSpawner', field 'spawnPoints': racers need at least one spawn point",
      "component 'PlayerSpawner', field 'userPlayer'",
      "component 'PlayerSpawner', field 'enemy': must be set when rivals are spawned",
  };
  // EXPECT keeps the loop going, so one run lists all the missing pieces, each with the full error
  // text.
  for (const char* e : expected) EXPECT_NE(all.find(e), std::string::npos) << e << "\nin:\n" << all;
}

}  // namespace
