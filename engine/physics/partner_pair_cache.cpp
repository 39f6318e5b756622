#include "physics/partner_pair_cache.h"

#include <vector>

#include "physics/physics_internal.h"

namespace engine {
namespace {

// Every object in our world is a collider's or a body's, told apart by its user index.
std::vector<btBroadphaseProxy*>& PartnersOf(const btBroadphaseProxy* proxy) {
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (object->getUserIndex() == kColliderObject) return static_cast<ColliderState*>(object->getUserPointer())->partners;
  return static_cast<BodyState*>(object->getUserPointer())->partners;
}

// Recent partners sit at the end, and are the likeliest to go first.
void Forget(std::vector<btBroadphaseProxy*>& list, const btBroadphaseProxy* partner) {
  for (size_t i = list.size(); i-- > 0;) {
    if (list[i] == partner) {
      list[i] = list.back();
      list.pop_back();
      return;
    }
  }
}

}  // namespace

PartnerPairCache::PartnerPairCache() {
  // Public in the interface, private in the hashed cache: reached through the interface.
  static_cast<btOverlappingPairCache*>(this)->setInternalGhostPairCallback(&listener_);
}

btBroadphasePair* PartnerPairCache::Listener::addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) {
  PartnersOf(proxy0).push_back(proxy1);
  PartnersOf(proxy1).push_back(proxy0);
  return nullptr;
}

void* PartnerPairCache::Listener::removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                                                       btDispatcher*) {
  Forget(PartnersOf(proxy0), proxy1);
  Forget(PartnersOf(proxy1), proxy0);
  return nullptr;
}

void PartnerPairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  std::vector<btBroadphaseProxy*>& partners = PartnersOf(proxy);
  while (!partners.empty()) {
    const size_t before = partners.size();
    removeOverlappingPair(proxy, partners.back(), dispatcher);  // the listener updates both lists
    if (partners.size() == before) partners.pop_back();         // never in the cache: nothing to remove
  }
}

void PartnerPairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  for (btBroadphaseProxy* partner : PartnersOf(proxy)) {
    if (btBroadphasePair* pair = findPair(proxy, partner)) cleanOverlappingPair(*pair, dispatcher);
  }
}

}  // namespace engine
