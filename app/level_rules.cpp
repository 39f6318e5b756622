/*
 * Checks a level's entities against one another, for conditions that span several entities or
 * assets. CheckLevelRules makes three passes over the file's roots: evolution chains, the pieces
 * of vehicle parts, and spawners with their gates and rival targets. Each pass gathers the active
 * components it needs and reports through At, which reads the roots from a shared pointer set for
 * the duration of the call. Missing pieces are warnings; the other findings are errors.
 * DescribeLevelRules states the same rules as text, so a changed check needs its wording changed
 * there as well.
 */
#include "level_rules.h"

#include <algorithm>
#include <set>

#include "core/assets.h"
#include "game/rivals/enemy_target.h"
#include "game/rivals/enemy_target_parent.h"
#include "game/rivals/player_spawner.h"
#include "game/track/vehicle_gate.h"
#include "game/vehicles/vehicle_attribute.h"
#include "game/vehicles/vehicle_mesh.h"
#include "game/vehicles/vehicle_mesh_controller.h"
#include "game/vehicles/vehicle_part.h"
#include "game/vehicles/vehicle_part_parent.h"
#include "game/vehicles/vehicle_piece.h"
#include "game/vehicles/vehicle_progress_attribute.h"
#include "game/vehicles/vehicle_progress_controller.h"

namespace app {
namespace {

using Players::VehicleFolder::VehicleType;
namespace Vehicles = Players::VehicleFolder;

std::string Name(VehicleType type) { return std::string(engine::EnumToString(type)); }

// Components of type T on `e` and below, skipping what is switched off in the file: the scratch
// world never loads its scene, so the entities' own flags say what would run.
template <class T>
void CollectActive(const engine::Entity& e, std::vector<T*>& out) {
  // An inactive entity hides everything below it, even children whose own flag is on, just as it
  // would in a running scene.
  if (!e.ActiveSelf()) return;
  e.FindComponents<T>(out);
  for (engine::Entity* child : e.Children()) CollectActive(*child, out);
}

template <class T>
std::vector<T*> AllActive(const std::vector<engine::Entity*>& roots) {
  std::vector<T*> out;
  for (engine::Entity* root : roots) CollectActive(*root, out);
  return out;
}

// The entity's path as its file writes it: from one of the file's roots (a template's root sits
// under the world's template storage, which the file does not name).
std::string PathInFile(const engine::Entity& entity, const std::vector<engine::Entity*>& roots) {
  std::string path;
  // Climbs from the entity and puts each parent's name in front: "Gate" becomes "Track/Gate". It
  // stops once a root of the file has been added; if none is met, the path runs up to the topmost
  // ancestor.
  for (const engine::Entity* e = &entity; e; e = e->Parent()) {
    path = path.empty() ? e->Name() : e->Name() + "/" + path;
    if (std::find(roots.begin(), roots.end(), e) != roots.end()) break;
  }
  return path;
}

// Set by CheckLevelRules for the file being checked.
const std::vector<engine::Entity*>* gRoots = nullptr;

engine::LoadError At(const std::string& file, const engine::Component& c, const std::string& component,
                     const std::string& field, const std::string& message) {
  engine::LoadError e;
  e.file = file;
  e.entity = gRoots ? PathInFile(c.entity(), *gRoots) : engine::EntityPathOf(&c.entity());
  e.component = component;
  e.field = field;
  e.message = message;
  return e;
}

// Why a racer cannot open `type` (no catalogue entry, no body), or empty.
std::string CannotOpen(const Vehicles::VehicleMeshController& racer, VehicleType type) {
  if (!racer.vehicleAttributeParent) return {};  // the controller's own rule
  if (!racer.vehicleAttributeParent->GetVehicleAttributeByType(type)) {
    return "its catalogue " + racer.vehicleAttributeParent.Path() + " has no entry for " + Name(type);
  }
  std::vector<Vehicles::VehicleMesh*> bodies;
  // The search begins at the racer's children, so a VehicleMesh on the racer's own entity does not
  // count as a body.
  for (engine::Entity* child : racer.entity().Children()) child->FindComponentsInDescendants(bodies, true);
  for (const Vehicles::VehicleMesh* body : bodies) {
    if (body->type == type) return {};
  }
  return "it has no " + Name(type) + " body (a VehicleMesh of that vehicleType)";
}

// Every successor in a racer's evolution chain can be opened by the racer.
void CheckEvolution(const std::string& file, const std::vector<engine::Entity*>& roots, engine::LoadErrors& errors) {
  for (const auto* racer : AllActive<Vehicles::VehicleMeshController>(roots)) {
    const auto* progress = racer->entity().FindComponent<Vehicles::VehicleProgressController>();
    if (!progress || !progress->vehicleProgressAttribute) continue;
    const auto& records = progress->vehicleProgressAttribute->vehicleProgressStructs;
    for (size_t i = 0; i < records.size(); ++i) {
      const VehicleType next = records[i].nextVehicleType;
      // None marks the end of a chain, so there is no successor to look up.
      if (next == VehicleType::None) continue;
      const std::string why = CannotOpen(*racer, next);
      if (why.empty()) continue;
      // The records live in an asset, so the error is placed on the component that uses it, and
      // the message names the asset and the record's index.
      errors.Add(At(file, *progress, "VehicleProgressController", "vehicleProgressAttribute",
                    progress->vehicleProgressAttribute.Path() + " vehicleProgressStructs[" + std::to_string(i) +
                        "] evolves " + Name(records[i].vehicleType) + " into " + Name(next) +
                        ", which this racer cannot open: " + why +
                        " (add it, or end the chain there with nextVehicleType \"None\")"));
    }
  }
}

void CheckVehicleParts(const std::string& file, const std::vector<engine::Entity*>& roots, engine::LoadErrors& warnings) {
  for (const auto* part : AllActive<Vehicles::VehiclePart>(roots)) {
    const auto* group = part->entity().FindComponentUpward<Vehicles::VehiclePartParent>();
    if (!group || part->dropCount <= 0 || group->maxCollisionCount < 1) continue;  // their own rules
    // With maxCollisionCount 3 and dropCount 2 the part can throw (3 + 1) x 2 = 8 pieces, so 6
    // pieces below it bring the warning and 8 do not. The cast makes the multiplication 64 bits
    // wide, so two large settings do not overflow it.
    const long long throws = static_cast<long long>(group->maxCollisionCount + 1) * part->dropCount;
    std::vector<Vehicles::VehiclePiece*> pieces;
    // Pieces switched off in the file are not counted.
    CollectActive(part->entity(), pieces);
    if (static_cast<long long>(pieces.size()) >= throws) continue;
    warnings.Add(At(file, *part, "VehiclePart", "dropCount",
                    "the vehicle's life throws up to (maxCollisionCount " + std::to_string(group->maxCollisionCount) +
                        " + 1) x dropCount " + std::to_string(part->dropCount) + " = " + std::to_string(throws) +
                        " pieces from this part, but it has " + std::to_string(pieces.size()) +
                        " visual pieces (VehiclePiece): add pieces under it, or lower dropCount"));
  }
}

// The pointer refers to the spawner's own field, so a Racer must not outlive the spawner it was
// made from.
struct Racer {
  std::string role;  // "userPlayer", "enemy"
  const engine::AssetRef<engine::EntityTemplate>* tmpl;
};

void CheckLevel(const std::string& file, const std::vector<engine::Entity*>& roots, engine::LoadErrors& errors) {
  const std::vector<Players::PlayerSpawner*> spawners = AllActive<Players::PlayerSpawner>(roots);
  for (const Players::PlayerSpawner* spawner : spawners) {
    const bool user = spawner->spawnUser && spawner->userPlayer;
    // Rivals count only when they are switched on and have a template, and a negative enemyCount
    // is taken as 0. A user plus an enemyCount of 4 makes 5 racers.
    const int rivals = spawner->spawnEnemy && spawner->enemy ? std::max(0, spawner->enemyCount) : 0;
    const int racers = (user ? 1 : 0) + rivals;
    int points = 0;
    // Empty entries in the list are not counted as points.
    for (const auto& point : spawner->spawnPoints) points += point ? 1 : 0;
    // Five racers with three points are an error. A spawner with no points at all passes this
    // test.
    if (points > 0 && points < racers) {
      errors.Add(At(file, *spawner, "PlayerSpawner", "spawnPoints",
                    "the level races " + std::to_string(racers) + " racers but has " + std::to_string(points) +
                        " spawn points: add spawn points (one per racer) or lower enemyCount"));
    }
    // Gates give any racer their vehicle.
    std::vector<Racer> templates;
    if (user) templates.push_back({"userPlayer", &spawner->userPlayer});
    if (rivals > 0) templates.push_back({"enemy", &spawner->enemy});
    std::set<std::pair<std::string, VehicleType>> told;  // once per racer and type: at its first gate
    for (const VehicleGate* gate : AllActive<VehicleGate>(roots)) {
      if (gate->isEmptyGate || gate->vehicleType == VehicleType::None) continue;
      for (const Racer& racer : templates) {
        // The pair is recorded before the check, whatever its outcome, so later gates with the
        // same vehicle are skipped for this racer. As the set is made anew for each spawner,
        // another spawner's racers are checked again.
        if (!told.insert({racer.role, gate->vehicleType}).second) continue;
        const engine::Entity* root = (*racer.tmpl)->Root();
        const auto* vehicles = root ? root->FindComponentInDescendants<Vehicles::VehicleMeshController>(true) : nullptr;
        if (!vehicles) continue;
        const std::string why = CannotOpen(*vehicles, gate->vehicleType);
        if (why.empty()) continue;
        errors.Add(At(file, *gate, "VehicleGate", "vehicleType",
                      "gives " + Name(gate->vehicleType) + ", but the racer " + racer.tmpl->Path() + " (" +
                          PathInFile(spawner->entity(), roots) + " " + racer.role + ") cannot open it: " + why +
                          " (add it there, or give the gate another vehicleType)"));
      }
    }
    // What follows concerns only the targets rivals drive between, so a level without rivals needs
    // none.
    if (rivals == 0) continue;
    const std::vector<Players::EnemyFolder::EnemyTargetParent*> parents =
        AllActive<Players::EnemyFolder::EnemyTargetParent>(roots);
    // With no parent to point at, the error goes on the spawner, and the loop after it has nothing
    // to visit.
    if (parents.empty()) {
      errors.Add(At(file, *spawner, "PlayerSpawner", "enemyCount",
                    "the level races rivals but has no EnemyTargetParent: add one with at least two EnemyTarget "
                    "entities under it for the rivals to drive between"));
    }
    for (const auto* parent : parents) {
      std::vector<Players::EnemyFolder::EnemyTarget*> targets;
      CollectActive(parent->entity(), targets);
      // Each parent must have two of its own: one with a single target is reported even if another
      // has five.
      if (targets.size() >= 2) continue;
      errors.Add(At(file, *parent, "EnemyTargetParent", "",
                    "rivals drive from target to target, and it has " + std::to_string(targets.size()) +
                        " active EnemyTarget: add at least two entities with an EnemyTarget under it"));
    }
  }
}

}  // namespace

// The shared pointer refers to the caller's vector and is cleared at the end, so that it does not
// outlast the vector. Because it is a single global, two checks must not run at the same time.
void CheckLevelRules(const std::string& file, const std::vector<engine::Entity*>& roots, engine::LoadErrors& errors,
                     engine::LoadErrors& warnings) {
  gRoots = &roots;
  CheckEvolution(file, roots, errors);
  CheckVehicleParts(file, roots, warnings);
  CheckLevel(file, roots, errors);
  gRoots = nullptr;
}

// Appends to `rules` and leaves it untouched for a type without level rules. An empty field name
// means the rule belongs to the component as a whole, as in the error for EnemyTargetParent.
void DescribeLevelRules(const std::string& typeName, std::vector<engine::FieldIssue>& rules) {
  if (typeName == "PlayerSpawner") {
    rules.push_back({"spawnPoints", "(check) at least one point per racer: 1 + enemyCount"});
    rules.push_back({"enemyCount", "(check) with rivals, the level has an EnemyTargetParent"});
  } else if (typeName == "EnemyTargetParent") {
    rules.push_back({"", "(check) with rivals in the level, at least two active EnemyTarget below it"});
  } else if (typeName == "VehicleGate") {
    rules.push_back({"vehicleType", "(check) every racer the level spawns has a catalogue entry and a body of it"});
  } else if (typeName == "VehicleProgressAttribute") {
    rules.push_back({"vehicleProgressStructs[].nextVehicleType",
                     "(check) None, or a type the racer using it has a catalogue entry and a body of"});
  } else if (typeName == "VehiclePart") {
    rules.push_back({"dropCount", "(check, warning) (maxCollisionCount + 1) x dropCount visual pieces below the part"});
  }
}

}  // namespace app
