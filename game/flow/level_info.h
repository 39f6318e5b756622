#pragma once
// The per-level context: one in every level scene. It registers with the game manager, resets
// the game to MENU on its creation and hands out the level's key objects.
#include "core/event.h"
#include "game/collectables/collectable_car_piece.h"
#include "game/core/component_pool.h"

class LevelInfo : public engine::Component {
 public:
  static inline engine::Event<LevelInfo*> OnLevelInfoInit;

  void OnCreate() override;
  void OnStart() override;

  Structure::Pool_Spawner::ComponentPoolSimple<Collectables::CollectableCarPiece> GetCollectableCarPiecePool() const {
    return _collectableCarPiecePool;
  }

 private:
  Structure::Pool_Spawner::ComponentPoolSimple<Collectables::CollectableCarPiece> _collectableCarPiecePool;
};
