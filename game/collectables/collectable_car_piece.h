#pragma once
// A car piece: the pooled pickup racers knock loose and collect. Its flight and collection are
// built with the racers; for now it is the pool member that the level's piece pool holds.
#include "core/component.h"
#include "game/core/pool_member.h"

namespace Collectables {

class CollectableCarPiece : public engine::Component, public Structure::Pool_Spawner::IPoolMember {
 public:
  void OnEnterPool() override { _inPool = true; }
  void OnExitPool() override { _inPool = false; }
  bool IsInPool() const { return _inPool; }

 private:
  bool _inPool = false;
};

}  // namespace Collectables
