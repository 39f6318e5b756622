#include "physics/partner_pair_cache.h"

#include <algorithm>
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

bool IsStatic(const btBroadphaseProxy* proxy) {
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  return object->getUserIndex() == kColliderObject && !static_cast<const ColliderState*>(object->getUserPointer())->body;
}

// A full list grows fourfold, not twofold. A static one (the level's ground and road meet
// nearly every piece and racer) takes room for twice the objects in the world when it fills,
// at the level's first step: what play throws onto it then fits.
void Add(std::vector<btBroadphaseProxy*>& list, const btBroadphaseProxy* owner, btBroadphaseProxy* partner,
         size_t objectsInWorld) {
  constexpr size_t kLeast = 16;
  if (list.size() == list.capacity()) {
    list.reserve(std::max({kLeast, 4 * list.capacity(), IsStatic(owner) ? 2 * objectsInWorld : 0}));
  }
  list.push_back(partner);
}

}  // namespace

PartnerPairCache::PartnerPairCache() {
  // Public in the interface, private in the hashed cache: reached through the interface.
  static_cast<btOverlappingPairCache*>(this)->setInternalGhostPairCallback(&listener_);
}

btBroadphasePair* PartnerPairCache::Listener::addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) {
  const size_t objects = world ? static_cast<size_t>(world->getNumCollisionObjects()) : 0;
  Add(PartnersOf(proxy0), proxy0, proxy1, objects);
  Add(PartnersOf(proxy1), proxy1, proxy0, objects);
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
