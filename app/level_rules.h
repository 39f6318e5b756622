#pragma once
// Rules of designer data that no single component can see, checked on the dormant entities of
// a built scene or template (in a scratch world that never runs), by `scraprush check` and by
// hot reload before it takes new data:
//
//   - every vehicle a racer can be asked to open is one it can ride: each gate's type in a
//     level, and every successor (nextVehicleType) in its evolution chain, has an entry in the
//     racer's catalogue and a body on the racer;
//   - a level's spawn points number at least its racers (the spawner copes with fewer by
//     standing racers beside taken points, which may be off the road or inside a wall);
//   - a level with rivals gives them at least two targets to drive between;
//   - a vehicle part has a visual piece for each throw of its vehicle's life,
//     (maxCollisionCount + 1) x dropCount. Only a warning: when they run out the part throws
//     from itself in its first piece's colour, so play is the same and only the look suffers.
//
// The podium's steps for every racer, every gate under a group and a tank's capacity within its
// columns are rules of the components themselves (LevelInfo, VehicleGate, PlayerStackTaker),
// met by any load.
#include <string>
#include <vector>

#include "core/component_type.h"
#include "core/entity.h"
#include "core/load_errors.h"

namespace app {

// `file`: the built file's path under the assets folder; `roots`: its entities.
void CheckLevelRules(const std::string& file, const std::vector<engine::Entity*>& roots, engine::LoadErrors& errors,
                     engine::LoadErrors& warnings);

// These rules in words, for the field reference, under the type they are reported on.
void DescribeLevelRules(const std::string& typeName, std::vector<engine::FieldIssue>& rules);

}  // namespace app
