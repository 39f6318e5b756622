#pragma once
// Bullet's pair cache, with each proxy's partners kept at hand.
//
// Bullet takes an object out of the world by scanning every overlapping pair twice (once to
// clean their contact caches, once to remove them). Thousands of car pieces resting on one
// ground make thousands of pairs, and a race adds and removes objects every step (a piece
// collected turns into a trigger, a knocked-back racer turns dynamic, pieces go back into
// their pool): those scans were a good part of a step. This cache hears every pair made and
// removed (Bullet's own hook for that, the "ghost" pair callback) and keeps, per proxy, the
// list of its partners, so taking an object out touches only its own pairs.
//
// The lists live with the world's collider and body records (physics_internal.h); they keep
// their capacity, so steady play allocates nothing here.
#include <btBulletCollisionCommon.h>

namespace engine {

class PartnerPairCache final : public btHashedOverlappingPairCache {
 public:
  PartnerPairCache();

  // The world whose objects these are, for sizing the lists of static objects (see Add).
  void SetWorld(const btCollisionWorld* world) { listener_.world = world; }

  void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

 private:
  // Told of each pair Bullet adds (new ones only) and removes.
  class Listener final : public btOverlappingPairCallback {
   public:
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) override;
    void* removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1, btDispatcher*) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy*, btDispatcher*) override {}

    const btCollisionWorld* world = nullptr;
  };
  Listener listener_;
};

}  // namespace engine
