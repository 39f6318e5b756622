/*
 * Ties a level scene to the longer-lived managers. Creation publishes the context to the game
 * manager and finds the scene's own objects; the start fetches the piece pool and then announces
 * the level. From then on each tracked piece stores its owner and its slot in _piecesOut, and the
 * list and those two fields must change together. Destruction empties the list into the pool.
 */
#include "game/flow/level_info.h"

#include "game/core/pools_manager.h"
#include "game/flow/game_manager.h"
#include "game/racers/camera_follow.h"
#include "game/racers/user_player.h"
#include "game/rivals/enemy_target_parent.h"
#include "game/rivals/player_spawner.h"
#include "game/track/finish_trigger.h"
#include "game/track/gate_parent.h"
#include "game/ui/flag_container.h"
#include "tween/tweens.h"

void LevelInfo::DeclareFields(engine::FieldList<LevelInfo>& f) {
  f.Add("PlayerSpawner", &LevelInfo::PlayerSpawner);
  f.Add("gateParent", &LevelInfo::gateParent);
  f.Add("enemyTargetParent", &LevelInfo::enemyTargetParent);
}

void LevelInfo::ValidateFields(std::vector<engine::FieldIssue>& issues) const {
  const Players::PlayerSpawner* spawner = PlayerSpawner.Get();
  // Without a spawner there is no racer count to hold the podiums against.
  if (!spawner) return;
  std::vector<FinishTrigger*> finishes;
  for (engine::Entity* root : world().Roots(entity().Scene())) root->FindComponentsInDescendants(finishes, true);
  for (const FinishTrigger* finish : finishes) {
    if (const std::string problem = finish->PodiumProblem(spawner->GetTotalPlayerCount()); !problem.empty()) {
      issues.push_back({"PlayerSpawner", problem + " (finish \"" + finish->entity().Name() + "\")"});
    }
  }
}

void LevelInfo::OnCreate() {
  Managers::GameManager* gm = Managers::GameManager::Instance();
  // Set before the switch to MENU, so listeners to the state event can reach this level through
  // the manager. The camera and flag references are filled in only after that event.
  gm->levelInfo = this;
  gm->SetState(GameStates::MENU);
  followCamera = entity().FindComponentInDescendants<CameraScripts::CameraFollow>();
  flagContainer = entity().FindComponent<UI::FlagContainer>();
  // Room for 512 pieces before the list has to grow; it is not a limit.
  _piecesOut.reserve(512);
}

void LevelInfo::OnStart() {
  if (auto* pools = Structure::Pool_Spawner::PoolsManager::Instance()) {
    _collectableCarPiecePool = pools->GetMyPoolSimple<Collectables::CollectableCarPiece>();
  }
  // Raised after the pool is fetched, so listeners can ask this level for it.
  OnLevelInfoInit.Raise(this);
}

void LevelInfo::OnDestroy() { ReturnAllPieces(); }

// Tracking a piece twice is harmless, and a piece still listed by another level leaves that list
// first, so it has one owner at a time.
void LevelInfo::TrackPiece(Collectables::CollectableCarPiece& piece) {
  if (piece._trackedBy.Get() == this) return;
  if (LevelInfo* other = piece._trackedBy.Get()) other->ForgetPiece(piece);
  piece._trackedBy = this;
  piece._outIndex = static_cast<int>(_piecesOut.size());
  _piecesOut.emplace_back(&piece);
}

// Removes in constant time by moving the last entry into the freed slot. With A, B, C listed,
// forgetting A puts C in slot 0 and sets its index to 0. Forgetting C just drops the last entry,
// and no index needs mending.
void LevelInfo::ForgetPiece(Collectables::CollectableCarPiece& piece) {
  const int i = piece._outIndex;
  piece._trackedBy.Reset();
  piece._outIndex = -1;
  // The slot must really hold this piece; otherwise a stale index would remove another one.
  if (i < 0 || i >= static_cast<int>(_piecesOut.size()) || _piecesOut[static_cast<size_t>(i)].Get() != &piece) return;
  _piecesOut[static_cast<size_t>(i)] = _piecesOut.back();
  _piecesOut.pop_back();
  if (i < static_cast<int>(_piecesOut.size())) {
    if (Collectables::CollectableCarPiece* moved = _piecesOut[static_cast<size_t>(i)].Get()) moved->_outIndex = i;
  }
}

void LevelInfo::ReturnAllPieces() {
  // The pool belongs to the pools manager; with the manager gone there is nothing to return to.
  if (!Structure::Pool_Spawner::PoolsManager::Instance()) return;
  // The level may go before OnStart has fetched the pool, so it is looked up here in that case.
  auto pool = _collectableCarPiecePool ? _collectableCarPiecePool
                                       : Structure::Pool_Spawner::PoolsManager::Instance()
                                             ->GetMyPoolSimple<Collectables::CollectableCarPiece>();
  while (!_piecesOut.empty()) {
    engine::Ref<Collectables::CollectableCarPiece> ref = _piecesOut.back();
    _piecesOut.pop_back();
    Collectables::CollectableCarPiece* piece = ref.Get();
    // Pieces already destroyed or on their way out are dropped from the list, not pooled.
    if (!piece || piece->IsDestroying()) continue;
    piece->_trackedBy.Reset();
    piece->_outIndex = -1;
    // Tweens are stopped before the push, or they would go on moving a piece that lies in the
    // pool.
    engine::Tweens::Of(world()).KillAll(piece->transform());
    if (pool) pool.Push(piece);
  }
}
