/*
 * Places the level's racers: draws a start position for each, takes a clone made ahead or makes
 * one now, and announces it. PrepareRacers may fill _preparedUser and _preparedEnemies before
 * OnStart, which spawns the user first, while all points are still free, then the rivals, and last
 * destroys the clones not taken. _usedSpawnPoints and _extraRacers carry the state of the draw
 * from one racer to the next.
 */
#include "game/rivals/player_spawner.h"

#include <algorithm>

#include "core/log.h"
#include "core/random.h"
#include "core/world.h"
#include "game/flow/game_manager.h"
#include "game/racers/user_player.h"
#include "game/rivals/enemy_ai.h"
#include "game/vehicles/vehicle_mesh_controller.h"

namespace Players {
namespace {
template <class T>
bool RootHas(const engine::AssetRef<engine::EntityTemplate>& tmpl) {
  // Reference, root and component are tested in turn, so an unset template gives false instead of
  // a null access.
  return tmpl && tmpl->Root() && tmpl->Root()->FindComponent<T>() != nullptr;
}
}  // namespace

void PlayerSpawner::DescribeFieldRules(std::vector<engine::FieldIssue>& rules) {
  rules.push_back({"enemyCount", "must not be negative"});
  rules.push_back({"spawnPoints", "at least one when racers are spawned; every entry set"});
  rules.push_back({"userPlayer", "a template whose root carries UserPlayer"});
  rules.push_back({"enemy", "a template whose root carries EnemyAI; set when rivals are spawned"});
}

void PlayerSpawner::ValidateFields(std::vector<engine::FieldIssue>& issues) const {
  if (enemyCount < 0) issues.push_back({"enemyCount", "must not be negative"});
  for (size_t i = 0; i < spawnPoints.size(); ++i) {
    if (!spawnPoints[i]) issues.push_back({"spawnPoints[" + std::to_string(i) + "]", "must be set"});
  }
  // The enemy template may stay unset while rivals are turned off; once set, its root is checked
  // either way.
  const bool spawnsRivals = spawnEnemy && enemyCount > 0;
  if ((spawnUser && userPlayer) || spawnsRivals) {
    if (spawnPoints.empty()) issues.push_back({"spawnPoints", "racers need at least one spawn point"});
  }
  if (userPlayer && !RootHas<UserPlayer>(userPlayer)) {
    issues.push_back({"userPlayer", "the template's root carries no UserPlayer"});
  }
  if (spawnsRivals && !enemy) issues.push_back({"enemy", "must be set when rivals are spawned"});
  if (enemy && !RootHas<EnemyFolder::EnemyAI>(enemy)) issues.push_back({"enemy", "the template's root carries no EnemyAI"});
}

void PlayerSpawner::OnStart() {
  _prepared = true;  // from here on, racers are cloned as they spawn
  // One place per rival plus the user; max keeps a negative count from becoming a huge size_t.
  _spawnedPlayers.reserve(static_cast<size_t>(std::max(0, enemyCount)) + 1);
  SpawnUser();
  SpawnEnemies();
  // Clones made ahead that found no spawn point go, as if never made.
  auto drop = [this](engine::Ref<engine::Entity>& clone) {
    // TakeClone clears each reference it uses, so only clones that were not taken are still set
    // here.
    if (clone) world().DestroyImmediate(clone.Get());
    clone = {};
  };
  drop(_preparedUser);
  for (auto& clone : _preparedEnemies) drop(clone);
  _preparedEnemies.clear();
}

void PlayerSpawner::PrepareRacers() {
  if (_prepared) return;
  _prepared = true;
  engine::CloneOptions options;
  options.scene = entity().Scene();
  if (spawnUser && userPlayer && userPlayer->Root()) _preparedUser = world().Clone(*userPlayer->Root(), options);
  if (spawnEnemy && enemy && enemy->Root()) {
    // Entry i - 1 holds Enemy i, the order by which SpawnEnemies finds them.
    for (int i = 1; i <= enemyCount; ++i) {
      engine::Entity* clone = world().Clone(*enemy->Root(), options);
      clone->SetName("Enemy" + std::to_string(i));
      _preparedEnemies.push_back(clone);
    }
  }
}

engine::Entity* PlayerSpawner::TakeClone(engine::Ref<engine::Entity>& prepared, const engine::EntityTemplate& tmpl,
                                         const glm::vec3& position) {
  engine::Entity* clone = prepared.Get();
  // Clearing the reference hands the clone over and keeps the cleanup at the end of OnStart from
  // destroying it.
  prepared = {};
  if (!clone) return CloneAt(tmpl, position);
  clone->transform().SetPosition(position);
  // glm takes w first, so this is the identity: the spawn point's own rotation is not applied.
  clone->transform().SetRotation(glm::quat(1, 0, 0, 0));
  return clone;
}

engine::Entity* PlayerSpawner::GetRandomSpawnPoint() const {
  if (spawnPoints.empty()) return nullptr;
  // The upper bound is used as exclusive: three points give an index of 0, 1 or 2.
  return spawnPoints[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(spawnPoints.size())))].Get();
}

// Draws from a list of the free points, so no draw has to be repeated; position is written only
// when the result is true.
bool PlayerSpawner::TakeSpawnPosition(const std::string& who, glm::vec3& position) {
  std::vector<engine::Entity*> free;
  for (const auto& p : spawnPoints) {
    // Compared by entity, so a point listed twice is used up in both entries once drawn.
    if (p && std::find(_usedSpawnPoints.begin(), _usedSpawnPoints.end(), p.Get()) == _usedSpawnPoints.end()) {
      free.push_back(p.Get());
    }
  }
  if (!free.empty()) {
    engine::Entity* point = free[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(free.size())))];
    _usedSpawnPoints.push_back(point);
    position = point->transform().Position();
    return true;
  }
  std::vector<engine::Entity*> points;
  for (const auto& p : spawnPoints) {
    if (p) points.push_back(p.Get());
  }
  if (points.empty()) {
    engine::Log::Error("PlayerSpawner on " + entity().Name() + ": no spawn point for " + who + "; it is not spawned");
    return false;
  }
  // Every point is taken: stand beside one, the points taken in turn.
  const int extra = _extraRacers++;
  // With 3 points, extra racers 0, 1 and 2 stand 3 units to the right of points 0, 1 and 2. Extra
  // racer 3 is back at point 0 with beside = 1 + 3 / 3 = 2, so it stands 6 units away.
  engine::Entity* point = points[static_cast<size_t>(extra) % points.size()];
  const int beside = 1 + extra / static_cast<int>(points.size());
  position = point->transform().Position() + point->transform().Right() * (kBesideSpacing * static_cast<float>(beside));
  engine::Log::Warning("PlayerSpawner on " + entity().Name() + ": " + std::to_string(spawnPoints.size()) +
                       " spawn points for more racers; " + who + " starts beside " + point->Name());
  return true;
}

engine::Entity* PlayerSpawner::CloneAt(const engine::EntityTemplate& tmpl, const glm::vec3& position) {
  engine::CloneOptions options;
  options.scene = entity().Scene();
  // Needs a template with a root, which SpawnUser and SpawnEnemies check before they get here.
  engine::Entity* clone = world().Clone(*tmpl.Root(), options);
  clone->transform().SetPosition(position);
  clone->transform().SetRotation(glm::quat(1, 0, 0, 0));
  return clone;
}

namespace {
VehicleFolder::VehicleType StartVehicleOf(const PlayerBase& racer) {
  auto* vehicles = racer.entity().FindComponent<VehicleFolder::VehicleMeshController>();
  // A racer without a mesh controller reports None, so its spawn event can still be sent.
  return vehicles ? vehicles->startVehicleType : VehicleFolder::VehicleType::None;
}
}  // namespace

void PlayerSpawner::SpawnUser() {
  if (!userPlayer || !userPlayer->Root() || !spawnUser) return;
  glm::vec3 position;
  // Comes before a clone is taken: with no spawn point, one made ahead stays in _preparedUser for
  // OnStart to destroy.
  if (!TakeSpawnPosition(userPlayer->Root()->Name(), position)) return;
  engine::Entity* clone = TakeClone(_preparedUser, *userPlayer, position);
  auto* user = clone->FindComponent<UserPlayer>();
  if (!user) return;
  // Set before the event is raised, so a subscriber that asks the game manager already finds the
  // new racer.
  if (auto* gm = Managers::GameManager::Instance()) gm->userPlayer = user;
  OnPlayerSpawnDone.Raise(user);
  _spawnedPlayers.push_back(user);
  user->Notify({.kind = RacerEventKind::Spawn, .vehicle = StartVehicleOf(*user), .count = 0});
}

void PlayerSpawner::SpawnEnemies() {
  if (enemyCount <= 0 || !spawnEnemy || !enemy || !enemy->Root()) return;
  for (int i = 1; i <= enemyCount; ++i) {
    const std::string name = "Enemy" + std::to_string(i);
    glm::vec3 position;
    // Ends the whole loop, since a lack of points for this rival holds for the later ones too.
    if (!TakeSpawnPosition(name, position)) return;
    engine::Ref<engine::Entity> none;
    // A rival beyond the clones made ahead gets the empty reference, which makes TakeClone clone
    // it now.
    engine::Ref<engine::Entity>& prepared = static_cast<size_t>(i) <= _preparedEnemies.size() ? _preparedEnemies[static_cast<size_t>(i - 1)] : none;
    engine::Entity* clone = TakeClone(prepared, *enemy, position);
    // Clones made just now have no rival name yet; for those made ahead this repeats the same
    // name.
    clone->SetName(name);
    auto* rival = clone->FindComponent<EnemyFolder::EnemyAI>();
    if (!rival) continue;
    _enemies.push_back(rival);
    _spawnedPlayers.push_back(rival);
    // The count is the rival's number from zero: Enemy1 sends 0, Enemy2 sends 1.
    rival->Notify({.kind = RacerEventKind::Spawn, .vehicle = StartVehicleOf(*rival), .count = i - 1});
  }
}

}  // namespace Players
