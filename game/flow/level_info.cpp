#include "game/flow/level_info.h"

#include "game/core/pools_manager.h"
#include "game/flow/game_manager.h"

void LevelInfo::OnCreate() {
  Managers::GameManager* gm = Managers::GameManager::Instance();
  gm->levelInfo = this;
  gm->SetState(GameStates::MENU);
}

void LevelInfo::OnStart() {
  if (auto* pools = Structure::Pool_Spawner::PoolsManager::Instance()) {
    _collectableCarPiecePool = pools->GetMyPoolSimple<Collectables::CollectableCarPiece>();
  }
  OnLevelInfoInit.Raise(this);
}
