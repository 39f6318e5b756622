#pragma once
// The level's racer spawner. When the level starts it clones the user's racer and `enemyCount`
// rivals (named Enemy1, Enemy2, ...) onto distinct spawn points drawn at random, registers the
// user's racer with the game manager and announces it (OnPlayerSpawnDone). Later it tells how
// many racers the level has and hands out random spawn points for respawns.
//
// The racers are cloned ahead when the level is loaded asynchronously (PrepareRacers, called
// once the level's scene is built and before it activates): cloning a racer copies a few hundred
// entities, and done in the level's first frame it made that frame the slowest of the level's
// start. The clones wait dormant in the level's scene and come alive with it; OnStart then does
// everything else as before: spawn points, names, registration and the spawn events. A level
// started any other way clones in OnStart.
//
// With fewer points than racers, the racers left over start beside the points, one racer width
// further along each point's right axis per racer already there, and a warning says so.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/assets.h"
#include "core/entity.h"
#include "core/event.h"
#include "core/fields.h"

namespace Players::EnemyFolder {
class EnemyAI;
}

namespace Players {

class PlayerBase;
class UserPlayer;

class PlayerSpawner final : public engine::Component {
 public:
  // How far apart racers that must share a spawn point stand.
  static constexpr float kBesideSpacing = 3.0f;

  static inline engine::Event<Players::UserPlayer*> OnPlayerSpawnDone;

  int enemyCount = 0;
  std::vector<engine::Ref<engine::Entity>> spawnPoints;
  engine::AssetRef<engine::EntityTemplate> userPlayer;
  engine::AssetRef<engine::EntityTemplate> enemy;
  bool spawnEnemy = true;
  bool spawnUser = true;

  static void DeclareFields(engine::FieldList<PlayerSpawner>& f) {
    f.Add("enemyCount", &PlayerSpawner::enemyCount, 0);
    f.Add("spawnPoints", &PlayerSpawner::spawnPoints);
    f.Add("userPlayer", &PlayerSpawner::userPlayer);
    f.Add("enemy", &PlayerSpawner::enemy);
    f.Add("spawnEnemy", &PlayerSpawner::spawnEnemy, true);
    f.Add("spawnUser", &PlayerSpawner::spawnUser, true);
  }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const;
  // ValidateFields in words, for the field reference.
  static void DescribeFieldRules(std::vector<engine::FieldIssue>& rules);

  void OnStart() override;

  // Clones the racers into the spawner's scene, which is built and not yet active; OnStart takes
  // them. Does nothing once the spawner has started or cloned them.
  void PrepareRacers();

  const std::vector<EnemyFolder::EnemyAI*>& GetEnemies() const { return _enemies; }
  int GetTotalPlayerCount() const { return enemyCount + 1; }
  const std::vector<Players::PlayerBase*>& SpawnedPlayers() const { return _spawnedPlayers; }
  // Any of the spawn points, taken or not; null when there is none.
  engine::Entity* GetRandomSpawnPoint() const;

 private:
  void SpawnUser();
  void SpawnEnemies();
  // Where the next racer starts: a free point drawn at random, or beside a taken one.
  bool TakeSpawnPosition(const std::string& who, glm::vec3& position);
  engine::Entity* CloneAt(const engine::EntityTemplate& tmpl, const glm::vec3& position);
  // The racer cloned ahead for this turn (the user's, or the next rival's), or a clone made now.
  engine::Entity* TakeClone(engine::Ref<engine::Entity>& prepared, const engine::EntityTemplate& tmpl,
                            const glm::vec3& position);

  std::vector<EnemyFolder::EnemyAI*> _enemies;
  std::vector<Players::PlayerBase*> _spawnedPlayers;
  std::vector<engine::Entity*> _usedSpawnPoints;
  int _extraRacers = 0;
  bool _prepared = false;
  engine::Ref<engine::Entity> _preparedUser;
  std::vector<engine::Ref<engine::Entity>> _preparedEnemies;
};

}  // namespace Players
