#pragma once
// Builds every component pool once, at its creation, from two designer lists, and hands pools
// out by member type.
#include <memory>
#include <string>
#include <vector>

#include "core/assets.h"
#include "game/core/component_pool.h"
#include "game/core/singleton_component.h"

namespace Structure::Pool_Spawner {

struct SimpleSpawnObjects {
  engine::AssetRef<engine::EntityTemplate> spawnObject;
  int spawnCountOnStart = 0;
  static void DeclareFields(engine::FieldList<SimpleSpawnObjects>& f) {
    f.Add("spawnObject", &SimpleSpawnObjects::spawnObject);
    f.Add("spawnCountOnStart", &SimpleSpawnObjects::spawnCountOnStart);
  }
};

struct TypeSpawnObjects {
  std::string poolName;
  int spawnCountForEach = 0;
  std::vector<engine::AssetRef<engine::EntityTemplate>> spawnObjects;
  static void DeclareFields(engine::FieldList<TypeSpawnObjects>& f) {
    f.Add("poolName", &TypeSpawnObjects::poolName);
    f.Add("spawnCountForEach", &TypeSpawnObjects::spawnCountForEach);
    f.Add("spawnObjects", &TypeSpawnObjects::spawnObjects);
  }
};

class PoolsManager : public Utilities::SingletonComponent<PoolsManager> {
 public:
  // The most members one pool makes when it is built (a typed pool: over all its templates).
  // Far above any peak demand; a larger count would only exhaust memory at start-up.
  static constexpr int kMaxStock = 10000;

  std::vector<SimpleSpawnObjects> simpleSpawnObjects;
  std::vector<TypeSpawnObjects> spawnObjectWithTypeInvolved;

  static void DeclareFields(engine::FieldList<PoolsManager>& f) {
    f.Add("simpleSpawnObjects", &PoolsManager::simpleSpawnObjects);
    f.Add("spawnObjectWithTypeInvolved", &PoolsManager::spawnObjectWithTypeInvolved);
  }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const;

  void OnCreate() override;

  // Every pool built, in the order of the two designer lists (simple ones first), named after
  // its template or its poolName, for tools that show what the pools hold.
  struct PoolState {
    std::string name;
    bool typed = false;
    PoolCounts counts;
  };
  std::vector<PoolState> PoolStates() const;

  template <class T>
  ComponentPoolSimple<T> GetMyPoolSimple() const {
    for (const auto& pool : _componentPoolsDictionary) {
      if (pool && pool->MemberType() == typeid(T)) return ComponentPoolSimple<T>(pool.get(), this);
    }
    return {};
  }
  template <class T, class TLogic>
  ComponentPoolTypeInvolved<T, TLogic> GetMyPoolWithTypeInvolved() const {
    for (const auto& pool : _componentPoolsWithTypeInvolved) {
      if (pool && pool->MemberType() == typeid(T) && pool->KeyType() == typeid(TLogic)) {
        return ComponentPoolTypeInvolved<T, TLogic>(static_cast<ComponentPoolTypeInvolvedKeyed<TLogic>*>(pool.get()), this);
      }
    }
    return {};
  }

 private:
  void ComponentPoolsInitiate();
  void ComponentPoolTypeInvolvedInitiate();
  // The rule on an entry's stock, or empty when it holds.
  static std::string StockIssue(int countEach, size_t templates);
  engine::Transform* MakeParent(const std::string& name);

  std::vector<std::unique_ptr<ComponentPoolSimpleCore>> _componentPoolsDictionary;
  std::vector<std::unique_ptr<ComponentPoolTypeInvolvedCore>> _componentPoolsWithTypeInvolved;
};

}  // namespace Structure::Pool_Spawner
