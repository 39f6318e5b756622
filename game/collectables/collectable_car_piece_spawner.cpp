/*
 * Records each spawned piece twice: in the list GetPiece reads, and with the current level, if
 * there is one.
 */
#include "game/collectables/collectable_car_piece_spawner.h"

#include "game/flow/game_manager.h"
#include "game/flow/level_info.h"

namespace Collectables {

void CollectableCarPieceSpawner::InternalCreate() {
  SpawnerComponentWithPoolSimple<CollectableCarPiece>::InternalCreate();
  _spawnedPieces.reserve(64);
}

void CollectableCarPieceSpawner::SpawnCarPieces(int count) {
  // Indices count from the latest request, so the earlier pieces must go first.
  _spawnedPieces.clear();
  SpawnLoop(count, 0);
}

CollectableCarPiece* CollectableCarPieceSpawner::GetPiece(int index) const {
  // The sign is checked before the cast, which would turn -1 into a huge index.
  if (index < 0 || index >= static_cast<int>(_spawnedPieces.size())) return nullptr;
  return _spawnedPieces[static_cast<size_t>(index)];
}

void CollectableCarPieceSpawner::OnSpawnDone(CollectableCarPiece* spawnObject) {
  _spawnedPieces.push_back(spawnObject);
  Managers::GameManager* gm = Managers::GameManager::Instance();
  if (LevelInfo* level = gm ? gm->levelInfo.Get() : nullptr) level->TrackPiece(*spawnObject);
}

}  // namespace Collectables
