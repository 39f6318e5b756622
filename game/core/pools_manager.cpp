/*
 * Builds object pools from two lists of templates when the component is created, and checks those
 * lists. A pool sits at the same index as the entry it came from, with a null slot where none was
 * built. Building finds the member component on a template's root, tests the stock count, makes a
 * parent entity and then the pool; the first bad entry ends the building of its list. The loading
 * checks and the building share one stock rule.
 */
#include "game/core/pools_manager.h"

#include <algorithm>
#include <cstdint>

#include "core/log.h"

namespace Structure::Pool_Spawner {
namespace {
// Looks at the root entity's own components, not those of its children, and takes the first match
// in their order. An unset template gives null; otherwise the result points at the template's own
// component, not at a copy.
template <class I>
engine::Component* FirstImplementing(const engine::AssetRef<engine::EntityTemplate>& tmpl) {
  if (!tmpl || !tmpl->Root()) return nullptr;
  for (const auto& c : tmpl->Root()->Components()) {
    if (dynamic_cast<I*>(c.get())) return c.get();
  }
  return nullptr;
}
}  // namespace

// Negative counts are caught first because the cast to unsigned would turn them into huge ones.
// The product is taken in 64 bits, since an int could overflow. The limit itself is allowed: 2500
// for each of 4 templates makes 10000 and passes, 2501 makes 10004 and is reported.
std::string PoolsManager::StockIssue(int countEach, size_t templates) {
  if (countEach < 0) return "must not be negative";
  if (static_cast<uint64_t>(countEach) * templates > static_cast<uint64_t>(kMaxStock)) {
    const std::string made = templates == 1 ? std::to_string(countEach)
                                            : std::to_string(countEach) + " for each of " + std::to_string(templates) +
                                                  " templates";
    return made + " is more than the " + std::to_string(kMaxStock) + " members a pool may make at start";
  }
  return {};
}

void PoolsManager::ValidateFields(std::vector<engine::FieldIssue>& issues) const {
  for (size_t j = 0; j < simpleSpawnObjects.size(); ++j) {
    const std::string at = "simpleSpawnObjects[" + std::to_string(j) + "]";
    if (std::string why = StockIssue(simpleSpawnObjects[j].spawnCountOnStart, 1); !why.empty()) {
      issues.push_back({at + ".spawnCountOnStart", why});
    }
    if (simpleSpawnObjects[j].spawnObject && !FirstImplementing<IPoolMember>(simpleSpawnObjects[j].spawnObject)) {
      issues.push_back({at + ".spawnObject", "the template's root carries no pool member component"});
    }
  }
  for (size_t i = 0; i < spawnObjectWithTypeInvolved.size(); ++i) {
    const TypeSpawnObjects& entry = spawnObjectWithTypeInvolved[i];
    // An empty list counts as one template, since zero would make the product 0 and let a count of
    // 12000 through.
    if (std::string why = StockIssue(entry.spawnCountForEach, std::max<size_t>(entry.spawnObjects.size(), 1));
        !why.empty()) {
      issues.push_back({"spawnObjectWithTypeInvolved[" + std::to_string(i) + "].spawnCountForEach", why});
    }
  }
}

void PoolsManager::OnCreate() {
  Register();
  // Both lists are built even by a duplicate the registration rejected.
  ComponentPoolsInitiate();
  ComponentPoolTypeInvolvedInitiate();
}

engine::Transform* PoolsManager::MakeParent(const std::string& name) {
  engine::Entity* parent = world().CreateEntity(name, &entity());
  return &parent->transform();
}

void PoolsManager::ComponentPoolsInitiate() {
  _componentPoolsDictionary.clear();
  // The null slots keep index j in step with the designer list. Entries after an early return stay
  // null, and the lookups pass over them.
  _componentPoolsDictionary.resize(simpleSpawnObjects.size());
  for (size_t j = 0; j < simpleSpawnObjects.size(); ++j) {
    const SimpleSpawnObjects& entry = simpleSpawnObjects[j];
    engine::Component* member = FirstImplementing<IPoolMember>(entry.spawnObject);
    if (!member) {
      engine::Log::Error("IPoolMember Yok");
      return;
    }
    // Data that skipped the loading checks (made in code) meets the same rule here.
    if (std::string why = StockIssue(entry.spawnCountOnStart, 1); !why.empty()) {
      engine::Log::Error("simpleSpawnObjects[" + std::to_string(j) + "].spawnCountOnStart: " + why);
      return;
    }
    // A member was found above, so the template and its root are known to exist here.
    engine::Transform* parent = MakeParent(entry.spawnObject->Root()->Name() + "Parent");
    _componentPoolsDictionary[j] =
        std::make_unique<ComponentPoolSimpleCore>(member, parent, entry.spawnCountOnStart);
  }
}

void PoolsManager::ComponentPoolTypeInvolvedInitiate() {
  _componentPoolsWithTypeInvolved.clear();
  _componentPoolsWithTypeInvolved.resize(spawnObjectWithTypeInvolved.size());
  for (size_t i = 0; i < spawnObjectWithTypeInvolved.size(); ++i) {
    const TypeSpawnObjects& entry = spawnObjectWithTypeInvolved[i];
    engine::Component* first =
        entry.spawnObjects.empty() ? nullptr : FirstImplementing<ITypedPoolMember>(entry.spawnObjects[0]);
    if (!first) {
      engine::Log::Error("Ilk Elemanda IPoolMemberType Yok");
      return;
    }
    const auto* firstMember = dynamic_cast<const ITypedPoolMember*>(first);
    std::vector<engine::Component*> members;
    for (const auto& tmpl : entry.spawnObjects) {
      engine::Component* m = FirstImplementing<ITypedPoolMember>(tmpl);
      const auto* typed = dynamic_cast<const ITypedPoolMember*>(m);
      // A typed pool is looked up, and then cast, by one member class and one key type, so a mixed
      // list is refused. A template without a typed member gives a null pointer in the cast and
      // ends here too.
      if (!typed || typed->PoolMemberType() != firstMember->PoolMemberType() ||
          typed->PoolKeyType() != firstMember->PoolKeyType()) {
        engine::Log::Error("Diger elemanlarda IPoolMember yok ya da ilk eleman type");
        return;
      }
      members.push_back(m);
    }
    if (std::string why = StockIssue(entry.spawnCountForEach, members.size()); !why.empty()) {
      engine::Log::Error("spawnObjectWithTypeInvolved[" + std::to_string(i) + "].spawnCountForEach: " + why);
      return;
    }
    engine::Transform* parent = MakeParent(entry.poolName + "Parent");
    // The first member serves as the factory, as its class knows the key type that this function
    // cannot name.
    _componentPoolsWithTypeInvolved[i] =
        firstMember->MakeTypedPool(members, parent, entry.spawnCountForEach);
  }
}

std::vector<PoolsManager::PoolState> PoolsManager::PoolStates() const {
  std::vector<PoolState> states;
  for (size_t j = 0; j < _componentPoolsDictionary.size(); ++j) {
    const auto& pool = _componentPoolsDictionary[j];
    if (!pool) continue;
    // The lists are public and may have changed since the pools were built, so the index and the
    // template are tested again before the name is read.
    const bool named = j < simpleSpawnObjects.size() && simpleSpawnObjects[j].spawnObject &&
                       simpleSpawnObjects[j].spawnObject->Root();
    states.push_back({named ? simpleSpawnObjects[j].spawnObject->Root()->Name() : "?", false, pool->Counts()});
  }
  for (size_t i = 0; i < _componentPoolsWithTypeInvolved.size(); ++i) {
    const auto& pool = _componentPoolsWithTypeInvolved[i];
    if (!pool) continue;
    // The index is enough here, as poolName is held in the entry itself and not in a template.
    const bool named = i < spawnObjectWithTypeInvolved.size();
    states.push_back({named ? spawnObjectWithTypeInvolved[i].poolName : "?", true, pool->Counts()});
  }
  return states;
}

}  // namespace Structure::Pool_Spawner
