#pragma once
// Component pools: ready-made, deactivated copies of a template, handed out and taken back so
// that play does not clone. The pool keeps its free members, inactive, under a parent entity
// of its own (named after the template, followed by "Parent").
//
// Members are kept as generation-checked references, so a member destroyed behind the pool's
// back is skipped rather than handed out. A clone's member is found as the component of the
// template member's type, counted among those of that type (the clone may lack components the
// template has, such as one that was going when it was cloned); a clone without one is
// destroyed again and an error logged. Pools are built at run time from designer templates
// whose member class is known only then; ComponentPoolSimple<T> and ComponentPoolTypeInvolved<T,
// TLogic> are typed views over the untyped pools that PoolsManager owns, and read as empty once
// that manager has gone.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "core/entity.h"
#include "core/world.h"
#include "game/core/pool_logic.h"
#include "game/core/pool_member.h"

namespace Structure::Pool_Spawner {

using MemberRef = engine::Ref<engine::Component>;

// On a fresh clone of `original`'s entity, the component that is its copy, or null when the
// clone has none (see the note above).
engine::Component* CounterpartOnClone(const engine::Entity& clone, const engine::Component& original);

// What a pool holds now, for tools that show it: members it has made, members waiting in it,
// and members handed out. A simple pool does not follow its members out, so one destroyed
// while handed out still counts as out there; a typed pool counts only those that exist.
struct PoolCounts {
  int made = 0;
  int free = 0;
  int out = 0;
};

// The scene side shared by both pools: cloning, naming, parenting and activation.
class ComponentPoolBase {
 public:
  ComponentPoolBase(engine::Transform* objectParent, int spawnCount);
  virtual ~ComponentPoolBase() = default;

  virtual void OnEnterPool(MemberRef member);
  virtual void OnExitPull(MemberRef member);
  virtual void Push(MemberRef member) = 0;

  void PullBase(MemberRef member);
  MemberRef CreateBase();

  engine::Transform* ObjectParent() const { return _objectParent; }
  int ObjectCount() const { return _objectCount; }
  std::type_index MemberType() const { return memberType_; }
  virtual PoolCounts Counts() const = 0;

 protected:
  engine::Transform* _objectParent;
  int _objectCount = 0;
  MemberRef SpawnTemplate;
  std::type_index memberType_ = typeid(void);
};

class ComponentPoolSimpleCore final : public ComponentPoolBase {
 public:
  ComponentPoolSimpleCore(engine::Component* spawnObject, engine::Transform* objectParent, int spawnCount);
  MemberRef Pull();
  void Push(MemberRef member) override;
  MemberRef Create() { return CreateBase(); }
  size_t FreeCount() const { return _poolLogicSimple->FreeCount(); }
  PoolCounts Counts() const override {
    const int free = static_cast<int>(FreeCount());
    return {_objectCount, free, std::max(0, _objectCount - free)};
  }

 private:
  std::unique_ptr<PoolLogicSimple<MemberRef>> _poolLogicSimple;
};

// Where a view's pool lives: with the component that owns it (the pools manager), or, with no
// owner given, as long as the caller keeps it.
template <class Core>
class PoolHandle {
 public:
  PoolHandle() = default;
  PoolHandle(Core* core, const engine::Component* owner) : core_(core), owner_(owner), owned_(owner != nullptr) {}
  Core* Get() const { return core_ && (!owned_ || owner_) ? core_ : nullptr; }

 private:
  Core* core_ = nullptr;
  engine::Ref<const engine::Component> owner_;
  bool owned_ = false;
};

// A simple pool seen with its member type.
template <class T>
class ComponentPoolSimple {
 public:
  ComponentPoolSimple() = default;
  explicit ComponentPoolSimple(ComponentPoolSimpleCore* core, const engine::Component* owner = nullptr)
      : pool_(core, owner) {}

  T* Pull() {
    ComponentPoolSimpleCore* core = pool_.Get();
    return core ? dynamic_cast<T*>(core->Pull().Get()) : nullptr;
  }
  void Push(T* member) {
    if (ComponentPoolSimpleCore* core = pool_.Get(); core && member) core->Push(MemberRef(member));
  }
  explicit operator bool() const { return pool_.Get() != nullptr; }
  ComponentPoolSimpleCore* Core() const { return pool_.Get(); }

 private:
  PoolHandle<ComponentPoolSimpleCore> pool_;
};

// Typed pools sort members by the key of IPoolMemberWithType<TLogic>.
class ComponentPoolTypeInvolvedCore : public ComponentPoolBase {
 public:
  using ComponentPoolBase::ComponentPoolBase;
  std::type_index KeyType() const { return keyType_; }
  const std::vector<MemberRef>& SpawnObjects() const { return _spawnObjects; }

 protected:
  std::vector<MemberRef> _spawnObjects;
  std::type_index keyType_ = typeid(void);
};

template <class TLogic>
class ComponentPoolTypeInvolvedKeyed final : public ComponentPoolTypeInvolvedCore {
 public:
  ComponentPoolTypeInvolvedKeyed(const std::vector<engine::Component*>& spawnObjects, std::type_index memberType,
                                 engine::Transform* objectParent, int spawnCount)
      : ComponentPoolTypeInvolvedCore(objectParent, spawnCount) {
    memberType_ = memberType;
    keyType_ = typeid(TLogic);
    for (engine::Component* c : spawnObjects) _spawnObjects.emplace_back(c);
    _poolLogicWithType = std::make_unique<PoolLogicWithType<KeyedRef, TLogic>>(
        [this](KeyedRef t) { return KeyedRef(Create(t.ref)); }, [this](KeyedRef m) { OnEnterPool(m.ref); },
        [this](KeyedRef m) { OnExitPull(m.ref); }, spawnCount);
    std::vector<KeyedRef> templates;
    for (const MemberRef& m : _spawnObjects) templates.emplace_back(m);
    _poolLogicWithType->CreateMultiple(templates, spawnCount);
  }

  static TLogic KeyOf(const MemberRef& m) {
    return dynamic_cast<const IPoolMemberWithType<TLogic>*>(m.Get())->TypeForPool();
  }
  MemberRef GetSpecificType(TLogic type) const {
    for (const MemberRef& m : _spawnObjects) {
      if (m && KeyOf(m) == type) return m;
    }
    return {};
  }
  int GetActiveObjectsCount() const { return _poolLogicWithType->GetActiveObjects(); }
  PoolCounts Counts() const override {
    return {_objectCount, _poolLogicWithType->GetFreeObjects(), _poolLogicWithType->GetActiveObjects()};
  }
  // Nothing for a template that has gone.
  MemberRef Pull(MemberRef type) {
    if (!type.Exists()) return {};
    MemberRef member = _poolLogicWithType->Pull(KeyedRef(type)).ref;
    PullBase(member);
    return member;
  }
  void Push(MemberRef member) override { _poolLogicWithType->Push(KeyedRef(member)); }
  MemberRef Create(MemberRef type) {
    if (!type) return {};
    for (const MemberRef& m : _spawnObjects) {
      if (m && KeyOf(m) == KeyOf(type)) {
        SpawnTemplate = m;
        break;
      }
    }
    return CreateBase();
  }

 private:
  // A member reference that exposes its key the way the typed logic compares members.
  struct KeyedRef {
    MemberRef ref;
    KeyedRef() = default;
    explicit KeyedRef(MemberRef r) : ref(r) {}
    const KeyedRef* operator->() const { return this; }
    TLogic TypeForPool() const { return KeyOf(ref); }
    uint64_t PoolKey() const { return PoolMemberTraits<MemberRef>::Key(ref); }
    bool PoolGone() const { return PoolMemberTraits<MemberRef>::Gone(ref); }
  };
  std::unique_ptr<PoolLogicWithType<KeyedRef, TLogic>> _poolLogicWithType;
};

// A typed pool seen with its member and key types.
template <class T, class TLogic>
class ComponentPoolTypeInvolved {
 public:
  using Core = ComponentPoolTypeInvolvedKeyed<TLogic>;
  ComponentPoolTypeInvolved() = default;
  explicit ComponentPoolTypeInvolved(Core* core, const engine::Component* owner = nullptr) : pool_(core, owner) {}

  T* GetSpecificType(TLogic type) const {
    Core* core = pool_.Get();
    return core ? dynamic_cast<T*>(core->GetSpecificType(type).Get()) : nullptr;
  }
  T* Pull(T* type) {
    Core* core = pool_.Get();
    return core && type ? dynamic_cast<T*>(core->Pull(MemberRef(type)).Get()) : nullptr;
  }
  void Push(T* member) {
    if (Core* core = pool_.Get(); core && member) core->Push(MemberRef(member));
  }
  int GetActiveObjectsCount() const {
    Core* core = pool_.Get();
    return core ? core->GetActiveObjectsCount() : 0;
  }
  explicit operator bool() const { return pool_.Get() != nullptr; }

 private:
  PoolHandle<Core> pool_;
};

}  // namespace Structure::Pool_Spawner

namespace Structure::Pool_Spawner {

template <class TLogic>
std::unique_ptr<ComponentPoolTypeInvolvedCore> IPoolMemberWithType<TLogic>::MakeTypedPool(
    const std::vector<engine::Component*>& spawnObjects, engine::Transform* objectParent, int spawnCount) const {
  return std::make_unique<ComponentPoolTypeInvolvedKeyed<TLogic>>(spawnObjects, PoolMemberType(), objectParent,
                                                                  spawnCount);
}

}  // namespace Structure::Pool_Spawner
