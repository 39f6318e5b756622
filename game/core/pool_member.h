#pragma once
// What a pooled component implements: told when it goes into its pool (at creation and at every
// push) and when it is handed out again.
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace engine {
class Component;
class Transform;
}  // namespace engine

namespace Structure::Pool_Spawner {

class ComponentPoolTypeInvolvedCore;

class IPoolMember {
 public:
  virtual ~IPoolMember() = default;
  virtual void OnEnterPool() = 0;
  virtual void OnExitPool() = 0;
};

// The part of a typed member that does not depend on its key type: enough for the pools manager
// to build a typed pool for a template whose classes it learns only at run time.
class ITypedPoolMember : public IPoolMember {
 public:
  // The class the pool hands out; a member class may name its parent class here so that
  // siblings share one pool.
  virtual std::type_index PoolMemberType() const { return typeid(*this); }
  virtual std::type_index PoolKeyType() const = 0;
  virtual std::unique_ptr<ComponentPoolTypeInvolvedCore> MakeTypedPool(
      const std::vector<engine::Component*>& spawnObjects, engine::Transform* objectParent,
      int spawnCount) const = 0;
};

// A pooled component of a typed pool: reports the key its pool sorts it by.
template <class TLogic>
class IPoolMemberWithType : public ITypedPoolMember {
 public:
  virtual TLogic TypeForPool() const = 0;
  std::type_index PoolKeyType() const override { return typeid(TLogic); }
  std::unique_ptr<ComponentPoolTypeInvolvedCore> MakeTypedPool(const std::vector<engine::Component*>& spawnObjects,
                                                                engine::Transform* objectParent,
                                                                int spawnCount) const override;
};

}  // namespace Structure::Pool_Spawner
