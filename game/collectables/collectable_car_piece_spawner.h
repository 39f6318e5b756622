#pragma once
// The per-racer spawner of car pieces: takes pieces from the level's piece pool and keeps the
// pieces of the latest request, so that the vehicle part that asked can place and throw them.
#include <vector>

#include "game/collectables/collectable_car_piece.h"
#include "game/core/spawners.h"

namespace Collectables {

class CollectableCarPieceSpawner : public Structure::Pool_Spawner::SpawnerComponentWithPoolSimple<CollectableCarPiece> {
 public:
  void SpawnCarPieces(int count);
  // The piece at `index` of the latest request; null outside it.
  CollectableCarPiece* GetPiece(int index) const;
  int SpawnedCount() const { return static_cast<int>(_spawnedPieces.size()); }

 protected:
  void InternalCreate() override;
  void OnSpawnDone(CollectableCarPiece* spawnObject) override;

 private:
  std::vector<CollectableCarPiece*> _spawnedPieces;
};

}  // namespace Collectables
