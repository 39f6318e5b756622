#pragma once
// The per-level context: one in every level scene. It registers with the game manager, resets
// the game to MENU on its creation and hands out the level's key objects: the racer spawner,
// the gate rows, the rivals' target parent, the user's racer, the follow camera, the flag
// pictures and the car-piece pool. Checking a level also checks that its podium has a step for
// every racer the spawner races.
//
// Car pieces come from a pool of the main scene, so they outlive the level scene; the context
// lists every piece handed out during its level and puts them all back into the pool when it
// goes, so a new level starts with no piece of the last one on its track.
#include <vector>

#include "core/event.h"
#include "core/fields.h"
#include "game/collectables/collectable_car_piece.h"
#include "game/core/component_pool.h"

namespace Players {
class PlayerSpawner;
class UserPlayer;
}  // namespace Players
namespace Players::EnemyFolder {
class EnemyTargetParent;
}
namespace CameraScripts {
class CameraFollow;
}
namespace UI {
class FlagContainer;
}
class GateParent;

class LevelInfo : public engine::Component {
 public:
  static inline engine::Event<LevelInfo*> OnLevelInfoInit;

  engine::Ref<Players::PlayerSpawner> PlayerSpawner;
  engine::Ref<GateParent> gateParent;
  engine::Ref<Players::EnemyFolder::EnemyTargetParent> enemyTargetParent;
  engine::Ref<Players::UserPlayer> userPlayer;           // set by the user's racer at its start
  engine::Ref<CameraScripts::CameraFollow> followCamera;  // found on creation
  engine::Ref<UI::FlagContainer> flagContainer;           // found on creation, on this entity

  static void DeclareFields(engine::FieldList<LevelInfo>& f);
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const;

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  Structure::Pool_Spawner::ComponentPoolSimple<Collectables::CollectableCarPiece> GetCollectableCarPiecePool() const {
    return _collectableCarPiecePool;
  }

  // Pieces out of the pool during this level.
  void TrackPiece(Collectables::CollectableCarPiece& piece);
  void ForgetPiece(Collectables::CollectableCarPiece& piece);
  size_t PiecesOut() const { return _piecesOut.size(); }
  const std::vector<engine::Ref<Collectables::CollectableCarPiece>>& PiecesOutOfPool() const { return _piecesOut; }
  void ReturnAllPieces();

 private:
  Structure::Pool_Spawner::ComponentPoolSimple<Collectables::CollectableCarPiece> _collectableCarPiecePool;
  std::vector<engine::Ref<Collectables::CollectableCarPiece>> _piecesOut;
};
