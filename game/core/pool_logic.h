#pragma once
// The bookkeeping of free and handed-out pool members, apart from anything about entities:
// three callbacks (create, enter, exit) do the scene work.
//
// A member is in its pool at most once: pushing a member that is already free does nothing.
// A member that has gone (destroyed behind the pool's back) is dropped when the bookkeeping
// meets it and never handed out. Both need to know a member's identity and whether it is
// gone, which PoolMemberTraits<T> tells: a stable 64-bit key and Gone().
#include <algorithm>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "core/object.h"

namespace Structure::Pool_Spawner {

// By default a member type says it itself: `uint64_t PoolKey() const` and `bool PoolGone() const`.
template <class T>
struct PoolMemberTraits {
  static uint64_t Key(const T& m) { return m.PoolKey(); }
  static bool Gone(const T& m) { return m.PoolGone(); }
};

// A generation-checked reference is keyed by the slot and generation it saw, which no other
// object ever has; it is gone once its object is destroyed or going.
template <class U>
struct PoolMemberTraits<engine::Ref<U>> {
  static uint64_t Key(const engine::Ref<U>& m) {
    return (static_cast<uint64_t>(m.Id().index) << 32) | m.Id().generation;
  }
  static bool Gone(const engine::Ref<U>& m) { return !m.Exists(); }
};

template <class T>
class PoolLogicBase {
 public:
  PoolLogicBase(std::function<void(T)> onEnterPool, std::function<void(T)> onExitPool, int)
      : OnEnterPool(std::move(onEnterPool)), OnExitPool(std::move(onExitPool)) {}
  virtual ~PoolLogicBase() = default;
  virtual void PushInternal(T member) = 0;
  virtual void Push(T member) = 0;

  std::function<void(T)> OnEnterPool;
  std::function<void(T)> OnExitPool;

 protected:
  using Traits = PoolMemberTraits<T>;
};

// Last in, first out. A pull on an empty stack creates a member that skips the exit callback.
// Push and pull stay constant-time: every member the logic has held keeps one record (made at
// its first push, so steady play allocates nothing) that says whether it is in the stack.
template <class T>
class PoolLogicSimple final : public PoolLogicBase<T> {
  using Traits = typename PoolLogicBase<T>::Traits;

 public:
  PoolLogicSimple(std::function<T()> onCreate, std::function<void(T)> onEnterPool,
                  std::function<void(T)> onExitPool, int initialSpawnCount)
      : PoolLogicBase<T>(std::move(onEnterPool), std::move(onExitPool), initialSpawnCount),
        _onCreate(std::move(onCreate)) {
    _inStack.reserve(static_cast<size_t>(std::max(initialSpawnCount, 0)));
  }

  void CreateMultiple(int count) {
    for (int i = 0; i < count; ++i) PushInternal(_onCreate());
  }
  T Pull() {
    while (!_objectStack.empty()) {
      T member = _objectStack.back();
      _objectStack.pop_back();
      auto it = _inStack.find(Traits::Key(member));
      if (Traits::Gone(member)) {
        if (it != _inStack.end()) _inStack.erase(it);
        continue;
      }
      if (it != _inStack.end()) it->second.inStack = false;
      this->OnExitPool(member);
      return member;
    }
    ForgetGoneMembers();
    return _onCreate();
  }
  void Push(T member) override { PushInternal(member); }
  void PushInternal(T member) override {
    if (Traits::Gone(member)) return;
    auto [it, added] = _inStack.try_emplace(Traits::Key(member), Record{member, false});
    if (it->second.inStack) return;
    it->second.inStack = true;
    _objectStack.push_back(member);
    this->OnEnterPool(member);
  }
  // Free members, gone ones not yet met included.
  size_t FreeCount() const { return _objectStack.size(); }

 private:
  struct Record {
    T member;
    bool inStack;
  };
  // Members destroyed while handed out leave a record behind; those are cleared whenever the
  // records have doubled since the last time, on a pull that clones anyway.
  void ForgetGoneMembers() {
    if (_inStack.size() < 2 * _recordsAfterSweep + 16) return;
    std::erase_if(_inStack, [](const auto& entry) { return Traits::Gone(entry.second.member); });
    _recordsAfterSweep = _inStack.size();
  }

  std::vector<T> _objectStack;
  std::unordered_map<uint64_t, Record> _inStack;
  size_t _recordsAfterSweep = 0;
  std::function<T()> _onCreate;
};

// Members sorted by key: a pull takes the first free member of the asked key, in creation order.
template <class T, class TLogic>
class PoolLogicWithType final : public PoolLogicBase<T> {
  using Traits = typename PoolLogicBase<T>::Traits;

 public:
  PoolLogicWithType(std::function<T(T)> onCreate, std::function<void(T)> onEnterPool,
                    std::function<void(T)> onExitPool, int initialSpawnCount)
      : PoolLogicBase<T>(std::move(onEnterPool), std::move(onExitPool), initialSpawnCount),
        _onCreate(std::move(onCreate)) {}

  // Members waiting in the pool and not gone.
  int GetFreeObjects() const {
    return static_cast<int>(std::count_if(_objectList.begin(), _objectList.end(), [](const Entry& e) {
      return !e.active && !Traits::Gone(e.member);
    }));
  }
  // Members handed out and not gone since.
  int GetActiveObjects() const {
    return static_cast<int>(std::count_if(_objectList.begin(), _objectList.end(), [](const Entry& e) {
      return e.active && !Traits::Gone(e.member);
    }));
  }
  void CreateMultiple(const std::vector<T>& objectsSpawn, int count) {
    for (T tmpl : objectsSpawn) {
      for (int i = 0; i < count; ++i) PushInternal(_onCreate(tmpl));
    }
  }
  T Pull(T spawnType) {
    DropGone();
    for (Entry& e : _objectList) {
      if (!e.active && e.member->TypeForPool() == spawnType->TypeForPool()) {
        e.active = true;
        T member = e.member;  // the exit callback may grow the list
        this->OnExitPool(member);
        return member;
      }
    }
    T member = _onCreate(spawnType);
    if (!Traits::Gone(member)) _objectList.push_back({member, true});
    return member;
  }
  // A member this logic did not create is parked but never handed out: it is in none of the
  // lists, so it cannot be in the pool twice.
  void Push(T member) override {
    if (Traits::Gone(member)) return;
    if (Entry* e = Find(member)) {
      if (!e->active) return;
      e->active = false;
    }
    this->OnEnterPool(member);
  }
  void PushInternal(T member) override {
    if (Traits::Gone(member) || Find(member)) return;
    _objectList.push_back({member, false});
    this->OnEnterPool(member);
  }

 private:
  struct Entry {
    T member;
    bool active;  // handed out
  };
  Entry* Find(const T& member) {
    const uint64_t key = Traits::Key(member);
    for (Entry& e : _objectList) {
      if (Traits::Key(e.member) == key) return &e;
    }
    return nullptr;
  }
  void DropGone() {
    std::erase_if(_objectList, [](const Entry& e) { return Traits::Gone(e.member); });
  }

  std::vector<Entry> _objectList;  // every member this logic created, in creation order
  std::function<T(T)> _onCreate;
};

}  // namespace Structure::Pool_Spawner
